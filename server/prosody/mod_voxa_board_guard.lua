-- Guards the leaderboard nodes of a pubsub component: every player owns
-- exactly one item, whose id is the player's bare JID, taken from the
-- server-stamped sender. Publishing or retracting any other item, and every
-- owner operation, is refused. The nodes are made here, from the server side.
local st = require "util.stanza";
local jid_bare = require "util.jid".bare;

local mod_pubsub = module:depends("pubsub");
local boards = module:get_option_array("voxa_leaderboards", { "voxa-r9.highest-level" });
local max_items = module:get_option_number("voxa_leaderboard_max_items", 256);

local xmlns_pubsub = "http://jabber.org/protocol/pubsub";
local xmlns_owner = "http://jabber.org/protocol/pubsub#owner";

local function service()
	return mod_pubsub.get_service();
end

local function refuse(event, why)
	event.origin.send(st.error_reply(event.stanza, "auth", "forbidden", why));
	return true;
end

module:hook("iq/host/" .. xmlns_pubsub .. ":pubsub", function(event)
	local stanza = event.stanza;
	if stanza.attr.type ~= "set" then return; end
	local actor = jid_bare(stanza.attr.from);
	for _, action in ipairs(stanza.tags[1].tags) do
		local name = action.name;
		if name == "publish" or name == "retract" then
			local items = 0;
			for item in action:childtags("item") do
				items = items + 1;
				if item.attr.id ~= actor then return refuse(event, "an item's id must be its publisher"); end
			end
			if items ~= 1 then return refuse(event, "one item at a time"); end
		elseif name ~= "publish-options" and name ~= "subscribe" and name ~= "unsubscribe" then
			return refuse(event, "not allowed on the leaderboard");
		end
	end
end, 10);

module:hook("iq/host/" .. xmlns_owner .. ":pubsub", function(event)
	return refuse(event, "the leaderboard is configured by the server");
end, 10);

local function create_boards()
	local svc = service();
	for _, node in ipairs(boards) do
		if not svc.nodes[node] then
			local ok, err = svc:create(node, true, {
				["access_model"] = "open";
				["publish_model"] = "open";
				["max_items"] = max_items;
				["persist_items"] = true;
			});
			if not ok then module:log("error", "Could not create leaderboard %s: %s", node, tostring(err)); end
		end
	end
end

-- mod_pubsub, loaded first as a dependency, has its service by now.
create_boards();
