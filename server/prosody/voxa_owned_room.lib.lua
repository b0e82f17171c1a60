-- What the rooms the server owns have in common: each is made (or taken
-- back) when the server starts, before any player can join, and no player
-- holds an affiliation above member in it; and in each an occupant's
-- nickname is its own account's node, so no one can sit on another
-- player's name and keep that player out (the room would answer them
-- "conflict"). Loaded by the modules of those rooms with module:require.
local jid_split = require "util.jid".split;
local jid_resource = require "util.jid".resource;
local st = require "util.stanza";

local lib = {};

-- The room at room_jid, made if it is missing and set up by configure(room);
-- owners and admins left from earlier data lose their say.
function lib.own(mod_muc, room_jid, configure)
	local room = mod_muc.get_room_from_jid(room_jid);
	if room and room._data.destroyed then
		-- Destroyed by an owner it had before the server owned it.
		mod_muc.delete_room(room);
		mod_muc.forget_room(room);
		room = nil;
	end
	if not room then
		local err;
		room, err = mod_muc.create_room(room_jid);
		if not room then
			module:log("error", "Could not create the room %s: %s", room_jid, tostring(err));
			return nil;
		end
		module:log("info", "Created the room %s", room_jid);
	end
	configure(room);
	room._data.locked = nil;
	for jid, affiliation in room:each_affiliation() do
		if affiliation == "owner" or affiliation == "admin" then
			room:set_affiliation(true, jid, "none", "the room belongs to the server");
		end
	end
	room:save(true);
	return room;
end

-- Refuses a join or a nickname change in the room at room_jid whose nickname
-- is not the sender's own account node.
function lib.bind_nicknames(room_jid)
	local function check(event, occupant)
		if event.room.jid ~= room_jid then return; end
		local node = jid_split(event.stanza.attr.from);
		if node and jid_resource(occupant.nick) == node then return; end
		event.origin.send(st.error_reply(event.stanza, "cancel", "not-acceptable",
			"your nickname in this room is your own account", event.room.jid));
		return true;
	end
	-- Before the room's own checks (and its nickname conflict).
	module:hook("muc-occupant-pre-join", function(event) return check(event, event.occupant); end, 20);
	module:hook("muc-occupant-pre-change", function(event) return check(event, event.dest_occupant); end, 20);
end

return lib;
