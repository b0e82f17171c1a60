-- The lobby room of a chat-room component: one persistent, public,
-- non-anonymous room that the server makes and configures when it starts,
-- before any player can join, and that no player owns. Its occupants are
-- the players in the lobby, and everyone sees their real addresses, so a
-- name never comes from a nickname. Occupants join as visitors of a
-- moderated room: they cannot speak there, change its subject or invite;
-- with no owner and no moderator among them nobody can configure, lock or
-- destroy it, or kick anyone. The component's room creation is for admins
-- only (restrict_room_creation = true), so no player can make another.
local jid_prep = require "util.jid".prep;

local mod_muc = module:depends("muc");
local room_name = module:get_option_string("voxa_lobby_room", "tamers");
local room_jid = jid_prep(room_name .. "@" .. module.host);

local function configure(room)
	room:set_persistent(true);
	room:set_public(true);
	room:set_members_only(false);
	room:set_whois("anyone");
	room:set_moderated(true);
	room:set_changesubject(false);
	room:set_allow_member_invites(false);
	room:set_historylength(0);
	room:set_password(nil);
	room._data.locked = nil;
	-- Nobody but the server holds a say in it.
	for jid, affiliation in room:each_affiliation() do
		if affiliation == "owner" or affiliation == "admin" then
			room:set_affiliation(true, jid, "none", "the lobby belongs to the server");
		end
	end
	room:save(true);
end

local function make_lobby()
	local room = mod_muc.get_room_from_jid(room_jid);
	if not room then
		local err;
		room, err = mod_muc.create_room(room_jid);
		if not room then
			module:log("error", "Could not create the lobby room %s: %s", room_jid, tostring(err));
			return;
		end
		module:log("info", "Created the lobby room %s", room_jid);
	end
	configure(room);
end

make_lobby();
