-- A cap on the rooms of a chat-room component that one account holds at
-- once: a new room makes its creator its owner, and an account that owns
-- voxa_rooms_per_account rooms already is refused another ("policy-
-- violation") until one of them is gone. The game holds one room at a
-- time, and a room lives on only while someone is in it (its rooms cannot
-- be made persistent: muc_room_allow_persistent = false).
local st = require "util.stanza";
local jid_bare = require "util.jid".bare;

local mod_muc = module:depends("muc");
local cap = module:get_option_number("voxa_rooms_per_account", 5);

local function rooms_owned_by(account)
	local count = 0;
	for room in mod_muc.each_room(true) do
		if room:get_affiliation(account) == "owner" then count = count + 1; end
	end
	return count;
end

module:hook("muc-room-pre-create", function(event)
	local account = jid_bare(event.stanza.attr.from);
	if rooms_owned_by(account) < cap then return; end
	module:log("info", "Refused a room to %s, who owns %d already", account, cap);
	event.origin.send(st.error_reply(event.stanza, "wait", "policy-violation",
		"you hold as many rooms as one player may", module.host));
	return true;
end);
