-- Refuses in-band registrations of lobby accounts whose user name no player
-- may take: a lobby account's node is "u" and its user name's bytes in hex,
-- and a player's name holds only letters, figures, spaces and bytes above
-- 127. A name with any other ASCII character (a hyphen, say) therefore
-- stays free for the server's own operator account, made out of band with
-- prosodyctl, whose notices the game trusts. A name that is not UTF-8 is
-- refused too: no player can type one, and it would break the chat's text.
local function lobby_name(node)
	if not node:match("^u%x+$") or #node % 2 ~= 1 then return nil; end
	return (node:sub(2):gsub("%x%x", function(byte) return string.char(tonumber(byte, 16)); end));
end

module:hook("user-registering", function(user)
	local name = lobby_name(user.username or "");
	if not name then return; end
	local function refuse()
		user.allowed = false;
		user.error = { type = "modify", condition = "not-acceptable", text = "not a name a player may take" };
	end
	if utf8 and not utf8.len(name) then return refuse(); end
	for i = 1, #name do
		local b = name:byte(i);
		if b < 128 and not (name:sub(i, i):match("%w") or b == 32) then return refuse(); end
	end
end);
