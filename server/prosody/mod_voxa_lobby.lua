-- The lobby room of a chat-room component: one persistent, public,
-- non-anonymous room that the server makes and configures when it starts,
-- before any player can join, and that no player owns. Its occupants are
-- the players in the lobby, and everyone sees their real addresses, so a
-- name never comes from a nickname; and an occupant's nickname is its own
-- account, so no one can take another player's place in it. Occupants join
-- as visitors of a moderated room: they cannot speak there, change its
-- subject or invite; with no owner and no moderator among them nobody can
-- configure, lock or destroy it, or kick anyone. The component's room
-- creation is for admins only (restrict_room_creation = true), so no player
-- can make another.
local jid_prep = require "util.jid".prep;

local mod_muc = module:depends("muc");
local owned = module:require("voxa_owned_room");
local room_name = module:get_option_string("voxa_lobby_room", "tamers");
local room_jid = jid_prep(room_name .. "@" .. module.host);

owned.own(mod_muc, room_jid, function(room)
	room:set_persistent(true);
	room:set_public(true);
	room:set_members_only(false);
	room:set_whois("anyone");
	room:set_moderated(true);
	room:set_changesubject(false);
	room:set_allow_member_invites(false);
	room:set_historylength(0);
	room:set_password(nil);
end);
owned.bind_nicknames(room_jid);
