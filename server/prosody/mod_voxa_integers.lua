-- Dice rolls over HTTP for local play and tests: GET /integers/?num=N&min=A&max=B
-- answers N uniform integers from A to B, one a line, as plain text. Only the
-- parameters the game sends are understood; anything else is a 400.
local random = require "util.random";
local http = require "util.http";

module:depends("http");

local MAX_NUM = 100;

-- A uniform draw from [lo, hi] by rejection sampling over random bytes.
local function draw(lo, hi)
	local span = hi - lo + 1;
	local limit = 256 - (256 % span);
	while true do
		local b = random.bytes(1):byte();
		if b < limit then return lo + (b % span); end
	end
end

local function bad(response, why)
	response.status_code = 400;
	response.headers.content_type = "text/plain";
	return why .. "\n";
end

local function integers(event)
	local request, response = event.request, event.response;
	local query = http.formdecode(request.url.query or "") or {};
	local num, lo, hi = tonumber(query.num), tonumber(query.min), tonumber(query.max);
	if not (num and lo and hi) or num ~= math.floor(num) or lo ~= math.floor(lo) or hi ~= math.floor(hi) then
		return bad(response, "num, min and max must be whole numbers");
	end
	if num < 1 or num > MAX_NUM or lo > hi or hi - lo + 1 > 256 then
		return bad(response, "num, min or max out of range");
	end
	if (query.format or "plain") ~= "plain" or (query.col or "1") ~= "1" or (query.base or "10") ~= "10" then
		return bad(response, "only format=plain, col=1 and base=10 are served");
	end
	local lines = {};
	for i = 1, num do lines[i] = tostring(draw(lo, hi)); end
	response.headers.content_type = "text/plain";
	return table.concat(lines, "\n") .. "\n";
end

module:provides("http", {
	default_path = "/integers";
	route = {
		["GET /"] = integers;
	};
});
