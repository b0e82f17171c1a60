-- Guards the leaderboard nodes of a pubsub component: every player owns
-- exactly one item, whose id is the player's bare JID, taken from the
-- server-stamped sender. Publishing or retracting any other item, and every
-- owner operation, is refused. The nodes are made here, from the server side.
--
-- A published item holds one score: a level the game can reach, from 1 to
-- voxa_leaderboard_highest_score, in plain digits; and the name shown
-- beside it is the publisher's own nickname, the one its games service
-- shows in the room of everyone online (where its occupant's nickname is
-- its own account), so an item cannot name someone else.
local st = require "util.stanza";
local jid_bare = require "util.jid".bare;
local jid_split = require "util.jid".split;

local mod_pubsub = module:depends("pubsub");
local boards = module:get_option_array("voxa_leaderboards", { "voxa-r9.highest-level" });
local max_items = module:get_option_number("voxa_leaderboard_max_items", 256);
local highest_score = module:get_option_number("voxa_leaderboard_highest_score", 2147483647);
local players_room = module:get_option_string("voxa_players_room",
	"everyone@players." .. module.host:gsub("^[^%.]+%.", ""));

local xmlns_pubsub = "http://jabber.org/protocol/pubsub";
local xmlns_owner = "http://jabber.org/protocol/pubsub#owner";
local xmlns_score = "urn:voxa-r9:score";
local xmlns_nick = "http://jabber.org/protocol/nick";

local function service()
	return mod_pubsub.get_service();
end

local function refuse(event, why)
	event.origin.send(st.error_reply(event.stanza, "auth", "forbidden", why));
	return true;
end

local function refuse_item(event, why)
	event.origin.send(st.error_reply(event.stanza, "modify", "not-acceptable", why));
	return true;
end

-- The nickname that the account's games service shows in the room of
-- everyone online, or nil while it is not there.
local function nickname_of(account)
	local room_host = select(2, jid_split(players_room));
	local host = prosody.hosts[room_host];
	local muc = host and host.modules and host.modules.muc;
	local room = muc and muc.get_room_from_jid(players_room);
	if not room then return nil; end
	local occupant = room:get_occupant_by_nick(players_room .. "/" .. (jid_split(account) or ""));
	if not occupant or occupant.bare_jid ~= account then return nil; end
	local presence = occupant:get_presence();
	return presence and presence:get_child_text("nick", xmlns_nick);
end

-- nil when the item is one the game could have published, else why not.
local function bad_score_item(item, account)
	if #item.tags ~= 1 then return "an item holds one score"; end
	local score = item.tags[1];
	if score.name ~= "score" or score.attr.xmlns ~= xmlns_score then return "an item holds one score"; end
	local digits = score:get_text();
	if not digits:match("^[1-9]%d*$") or #digits > #tostring(math.floor(highest_score))
			or tonumber(digits) > highest_score then
		return "not a level the game can reach";
	end
	local nickname = nickname_of(account);
	if not nickname then return "join the room of everyone online first"; end
	if score.attr.name ~= nickname then return "the name beside a score is its publisher's own nickname"; end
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
				if name == "publish" then
					local why = bad_score_item(item, actor);
					if why then return refuse_item(event, why); end
				end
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
