-- The room of everyone online on a chat-room component: one persistent,
-- open room whose occupants' real addresses all can see (the games service
-- learns from it who is online). The server makes and configures it when
-- it starts, before any player can join, and no player owns it, so no one
-- can ban, kick or turn away another player, configure it or destroy it;
-- an occupant's nickname is its own account, so no one can take another
-- player's place in it. The component's room creation is for admins only
-- (restrict_room_creation = true), so no player can make another.
local jid_prep = require "util.jid".prep;

local mod_muc = module:depends("muc");
local owned = module:require("voxa_owned_room");
local room_name = module:get_option_string("voxa_players_room", "everyone");
local room_jid = jid_prep(room_name .. "@" .. module.host);

owned.own(mod_muc, room_jid, function(room)
	room:set_persistent(true);
	room:set_public(false);
	room:set_members_only(false);
	room:set_whois("anyone");
	room:set_moderated(false);
	room:set_changesubject(false);
	room:set_allow_member_invites(false);
	room:set_historylength(0);
	room:set_password(nil);
end);
owned.bind_nicknames(room_jid);
