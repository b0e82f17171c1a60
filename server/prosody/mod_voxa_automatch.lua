-- Automatch: pairs two waiting players, first come first served.
--
--   <iq type='set' to='HOST'><automatch xmlns='urn:voxa-r9:automatch'/></iq>
--
-- With nobody waiting, the asker waits and gets <automatch><waiting/></automatch>.
-- With someone waiting, the one who waited longest is taken off the queue and
-- told <matched xmlns='urn:voxa-r9:automatch' with='ASKER'/> in a message from
-- the server; the asker gets <automatch><partner jid='WAITER'/></automatch>,
-- opens a room and invites the waiter, who accepts only that player's
-- invitation. A player who goes offline or asks with <cancel/> leaves the queue.
local st = require "util.stanza";
local jid_bare = require "util.jid".bare;

local xmlns = "urn:voxa-r9:automatch";
local queue = {}; -- full JIDs, oldest first

local function drop(full)
	for i = #queue, 1, -1 do
		if queue[i] == full then table.remove(queue, i); end
	end
end

module:hook("iq-set/host/" .. xmlns .. ":automatch", function(event)
	local origin, stanza = event.origin, event.stanza;
	local asker = stanza.attr.from or origin.full_jid;
	local request = stanza.tags[1];
	drop(asker);
	if request:get_child("cancel") then
		origin.send(st.reply(stanza):tag("automatch", { xmlns = xmlns }):tag("cancelled"));
		return true;
	end
	-- The oldest waiter that is another account.
	for i, waiter in ipairs(queue) do
		if jid_bare(waiter) ~= jid_bare(asker) then
			table.remove(queue, i);
			module:send(st.message({ from = module.host, to = waiter, type = "normal" })
				:tag("matched", { xmlns = xmlns, with = asker }));
			origin.send(st.reply(stanza):tag("automatch", { xmlns = xmlns }):tag("partner", { jid = waiter }));
			return true;
		end
	end
	table.insert(queue, asker);
	origin.send(st.reply(stanza):tag("automatch", { xmlns = xmlns }):tag("waiting"));
	return true;
end);

module:hook("resource-unbind", function(event)
	local session = event.session;
	if session.full_jid then drop(session.full_jid); end
end);
