-- Этап 1: гостиная. Eight cats hide in a living room; each find is a tick for
-- the host ("1000" in vb), and when all are found the stage says it is over ("1" in ex).

local store = host.store("/localhost", "/")

local function svg(w, h, body, vb)
  return string.format('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s">%s</svg>',
    w, h, vb or string.format("0 0 %d %d", w, h), body)
end

-- A cat's head on a 100 x 100 grid; vb crops it (the rest is "behind" something).
local function head(fur, inner, eye, vb, w, h)
  local body = string.format([[
<polygon points="14,44 22,6 46,30" fill="%s"/><polygon points="86,44 78,6 54,30" fill="%s"/>
<polygon points="21,38 25,17 38,30" fill="%s"/><polygon points="79,38 75,17 62,30" fill="%s"/>
<ellipse cx="50" cy="60" rx="38" ry="33" fill="%s"/>
<ellipse cx="35" cy="55" rx="7" ry="9" fill="%s"/><ellipse cx="65" cy="55" rx="7" ry="9" fill="%s"/>
<ellipse cx="35.5" cy="54" rx="2.5" ry="6.5" fill="#1d1d1d"/><ellipse cx="65.5" cy="54" rx="2.5" ry="6.5" fill="#1d1d1d"/>
<circle cx="37" cy="51" r="1.6" fill="#ffffff"/><circle cx="67" cy="51" r="1.6" fill="#ffffff"/>
<polygon points="45,67 55,67 50,73" fill="#e86a8a"/>
<path d="M50 73 Q44 80 38 76 M50 73 Q56 80 62 76" stroke="#3a2a20" stroke-width="2" fill="none"/>
<path d="M22 66 L4 62 M22 72 L4 75 M78 66 L96 62 M78 72 L96 75" stroke="#3a2a20" stroke-width="1.5"/>]],
    fur, fur, inner, inner, fur, eye, eye)
  return svg(w, h, body, vb)
end

local ROOM = svg(960, 540, [[
<linearGradient id="wall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffeccc"/><stop offset="1" stop-color="#f6c98f"/></linearGradient>
<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fd0ff"/><stop offset="1" stop-color="#e4f5ff"/></linearGradient>
<linearGradient id="floor" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#b8733a"/><stop offset="1" stop-color="#8e5224"/></linearGradient>
<rect x="0" y="0" width="960" height="384" fill="url(#wall)"/>
<rect x="40" y="0" width="18" height="372" fill="#ffffff" opacity="0.18"/><rect x="136" y="0" width="18" height="372" fill="#ffffff" opacity="0.18"/>
<rect x="232" y="0" width="18" height="372" fill="#ffffff" opacity="0.18"/><rect x="328" y="0" width="18" height="372" fill="#ffffff" opacity="0.18"/>
<rect x="616" y="0" width="18" height="372" fill="#ffffff" opacity="0.18"/><rect x="904" y="0" width="18" height="372" fill="#ffffff" opacity="0.18"/>
<rect x="0" y="384" width="960" height="156" fill="url(#floor)"/>
<path d="M0 420 H960 M0 462 H960 M0 506 H960" stroke="#7a441c" stroke-width="2" opacity="0.5"/>
<path d="M120 384 V420 M420 420 V462 M260 462 V506 M700 384 V420 M820 462 V506 M560 506 V540" stroke="#7a441c" stroke-width="2" opacity="0.5"/>
<rect x="0" y="370" width="960" height="16" fill="#c98b52"/><rect x="0" y="370" width="960" height="4" fill="#e7b27a"/>
<rect x="384" y="86" width="192" height="174" rx="6" fill="#ffffff"/>
<rect x="396" y="98" width="168" height="150" fill="url(#sky)"/>
<circle cx="530" cy="130" r="16" fill="#fff3a6"/>
<ellipse cx="438" cy="150" rx="30" ry="11" fill="#ffffff"/><ellipse cx="458" cy="142" rx="20" ry="11" fill="#ffffff"/>
<path d="M396 228 Q440 196 480 222 Q520 200 564 226 V248 H396 Z" fill="#8fd07a"/>
<rect x="476" y="98" width="8" height="150" fill="#ffffff"/><rect x="396" y="168" width="168" height="8" fill="#ffffff"/>
<rect x="372" y="252" width="216" height="14" rx="4" fill="#e9d6bd"/>
<path d="M350 70 H404 Q392 130 410 190 Q390 240 404 300 H350 Z" fill="#d9534f"/>
<path d="M610 70 H556 Q568 130 550 190 Q570 240 556 300 H610 Z" fill="#d9534f"/>
<path d="M362 70 Q358 180 366 300 M598 70 Q602 180 594 300" stroke="#b33a37" stroke-width="4" fill="none"/>
<rect x="340" y="62" width="280" height="10" rx="5" fill="#8a5a2b"/>
<rect x="118" y="104" width="172" height="112" rx="6" fill="#9a6331"/>
<rect x="130" y="116" width="148" height="88" fill="#bfe6f2"/>
<path d="M160 162 Q190 136 224 162 Q190 186 160 162 Z" fill="#ff9f45"/><polygon points="224,162 246,146 246,178" fill="#ff9f45"/>
<circle cx="176" cy="158" r="4" fill="#1d1d1d"/>
<rect x="50" y="268" width="320" height="84" rx="30" fill="#4f8fbf"/>
<rect x="70" y="280" width="136" height="60" rx="20" fill="#5d9dcc"/><rect x="214" y="280" width="136" height="60" rx="20" fill="#5d9dcc"/>
<rect x="40" y="330" width="340" height="70" rx="22" fill="#3f7aa8"/>
<rect x="60" y="340" width="300" height="26" rx="12" fill="#4f8fbf"/>
<rect x="28" y="300" width="46" height="100" rx="20" fill="#356b95"/><rect x="346" y="300" width="46" height="100" rx="20" fill="#356b95"/>
<rect x="52" y="398" width="316" height="30" fill="#2a1a10" opacity="0.55"/>
<rect x="58" y="398" width="14" height="32" fill="#6b3e1c"/><rect x="348" y="398" width="14" height="32" fill="#6b3e1c"/>
<rect x="700" y="88" width="210" height="296" rx="6" fill="#8a5a2b"/>
<rect x="712" y="100" width="186" height="272" fill="#6e4420"/>
<rect x="706" y="164" width="198" height="10" fill="#a06a35"/><rect x="706" y="234" width="198" height="10" fill="#a06a35"/><rect x="706" y="304" width="198" height="10" fill="#a06a35"/>
<rect x="720" y="112" width="18" height="52" fill="#e0563b"/><rect x="740" y="118" width="14" height="46" fill="#4aa3df"/>
<rect x="756" y="108" width="20" height="56" fill="#f2c14e"/><rect x="778" y="120" width="16" height="44" fill="#7bc96f"/>
<rect x="830" y="114" width="18" height="50" fill="#b06ad9"/><rect x="850" y="124" width="42" height="40" rx="4" fill="#f7f0e0"/>
<rect x="720" y="186" width="16" height="48" fill="#4aa3df"/><rect x="738" y="180" width="22" height="54" fill="#e0563b"/>
<rect x="762" y="190" width="14" height="44" fill="#f2c14e"/><rect x="840" y="184" width="18" height="50" fill="#7bc96f"/>
<rect x="860" y="192" width="30" height="42" rx="14" fill="#d8eef7"/>
<rect x="720" y="256" width="60" height="48" rx="6" fill="#c8562b"/><circle cx="750" cy="252" r="10" fill="#7bc96f"/>
<rect x="800" y="250" width="16" height="54" fill="#f2c14e"/><rect x="818" y="258" width="20" height="46" fill="#4aa3df"/>
<rect x="842" y="262" width="46" height="42" rx="6" fill="#e9d6bd"/>
<rect x="724" y="326" width="70" height="46" rx="8" fill="#d8a05a"/><rect x="806" y="322" width="84" height="50" rx="8" fill="#b0c4d8"/>
<ellipse cx="640" cy="222" rx="30" ry="62" fill="#4e9e45"/><ellipse cx="612" cy="262" rx="26" ry="48" fill="#5fb552" transform="rotate(-24 612 262)"/>
<ellipse cx="670" cy="262" rx="26" ry="48" fill="#5fb552" transform="rotate(24 670 262)"/>
<ellipse cx="640" cy="276" rx="20" ry="40" fill="#6cc45e"/>
<path d="M616 318 H666 L658 384 H624 Z" fill="#c8562b"/><rect x="610" y="312" width="62" height="14" rx="5" fill="#e0704a"/>
<ellipse cx="520" cy="478" rx="220" ry="48" fill="#e8a33d"/>
<ellipse cx="520" cy="478" rx="180" ry="36" fill="none" stroke="#c97f22" stroke-width="6"/>
<ellipse cx="520" cy="478" rx="120" ry="22" fill="none" stroke="#f5c46a" stroke-width="6"/>
<rect x="820" y="426" width="116" height="84" fill="#c99356"/><polygon points="820,426 936,426 950,410 834,410" fill="#dcae74"/>
<path d="M820 426 L800 404 M936 426 L956 400" stroke="#b07a3c" stroke-width="10" stroke-linecap="round"/>
<rect x="862" y="446" width="34" height="22" fill="#a8763e" opacity="0.6"/>
<circle cx="640" cy="500" r="20" fill="#e85d8a"/><path d="M624 490 Q640 500 656 488 M622 504 Q640 512 658 500" stroke="#c23c6a" stroke-width="3" fill="none"/>
<path d="M656 506 Q700 520 720 500" stroke="#e85d8a" stroke-width="3" fill="none"/>
]])

local TAIL = svg(40, 64, [[
<path d="M4 58 Q32 54 28 30 Q24 10 34 5" stroke="#f08a24" stroke-width="10" fill="none" stroke-linecap="round"/>
<path d="M12 56 L14 48 M26 44 L20 40 M28 28 L20 28 M27 16 L20 19" stroke="#b55a10" stroke-width="3" stroke-linecap="round"/>]])

local EYES = svg(48, 18, [[
<ellipse cx="12" cy="9" rx="8" ry="7" fill="#d6f25a"/><ellipse cx="36" cy="9" rx="8" ry="7" fill="#d6f25a"/>
<ellipse cx="12" cy="9" rx="2.5" ry="6" fill="#1d1d1d"/><ellipse cx="36" cy="9" rx="2.5" ry="6" fill="#1d1d1d"/>]])

local SLEEPER = svg(140, 80, [[
<path d="M16 58 Q2 40 24 34" stroke="#d98a2e" stroke-width="11" stroke-linecap="round" fill="none"/>
<ellipse cx="68" cy="52" rx="56" ry="26" fill="#e0953a" stroke="#b86a20" stroke-width="2"/>
<path d="M50 32 Q56 52 48 74 M70 28 Q76 52 70 78 M90 32 Q94 50 90 72" stroke="#c47a26" stroke-width="4" fill="none"/>
<circle cx="108" cy="44" r="22" fill="#e0953a" stroke="#b86a20" stroke-width="2"/>
<polygon points="90,32 94,12 106,26" fill="#e0953a"/><polygon points="112,25 124,11 128,33" fill="#e0953a"/>
<path d="M98 46 Q102 50 106 46 M112 46 Q116 50 120 46" stroke="#5a3210" stroke-width="2" fill="none"/>
<polygon points="107,52 113,52 110,56" fill="#e86a8a"/>]])

local SITTER = svg(44, 56, [[
<path d="M34 52 Q46 44 40 30" stroke="#2d2d3a" stroke-width="6" stroke-linecap="round" fill="none"/>
<ellipse cx="22" cy="40" rx="15" ry="16" fill="#2d2d3a"/><circle cx="22" cy="18" r="11" fill="#2d2d3a"/>
<polygon points="12,12 13,0 20,9" fill="#2d2d3a"/><polygon points="32,12 31,0 24,9" fill="#2d2d3a"/>]])

local RING = [[<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
<circle cx="50" cy="50" r="44" fill="none" stroke="#ffffff" stroke-width="10"/>
<circle cx="50" cy="50" r="44" fill="none" stroke="#3cc25a" stroke-width="6"/></svg>]]

local SIGN = svg(330, 70, [[
<rect x="3" y="7" width="324" height="60" rx="20" fill="#7a3b12" opacity="0.5"/>
<rect x="3" y="3" width="324" height="60" rx="20" fill="#fff4dc" stroke="#f2701c" stroke-width="4"/>]])

local WIN = svg(420, 220, [[
<rect x="4" y="12" width="412" height="204" rx="30" fill="#7a3b12" opacity="0.5"/>
<rect x="4" y="4" width="412" height="204" rx="30" fill="#fff4dc" stroke="#f2701c" stroke-width="6"/>
<rect x="20" y="14" width="380" height="26" rx="13" fill="#ffffff" opacity="0.6"/>]])

host.svg{name = "room", x = 0, y = 0, w = 960, h = 540, svg = ROOM}

local cats = {
  {x = 246, y = 234, w = 60, h = 38, svg = head("#9a9a9a", "#f3b0c0", "#8fdc5a", "0 0 100 64", 60, 38)},
  {x = 196, y = 404, w = 48, h = 18, svg = EYES},
  {x = 790, y = 196, w = 40, h = 38, svg = head("#f08a24", "#ffd0b0", "#7ccf5a", "0 0 100 95", 40, 38)},
  {x = 666, y = 320, w = 40, h = 64, svg = TAIL},
  {x = 516, y = 198, w = 44, h = 56, svg = SITTER},
  {x = 854, y = 392, w = 54, h = 34, svg = head("#f4f4f4", "#f7b6c6", "#5ab6f0", "0 0 100 63", 54, 34)},
  {x = 372, y = 446, w = 84, h = 48, svg = SLEEPER},
  {x = 610, y = 136, w = 26, h = 52, svg = head("#3b3b44", "#c98a9a", "#f2d24a", "50 0 50 100", 26, 52)},
}

local total, found = #cats, 0

local sign = host.group{name = "hud", x = 315, y = 6}
host.svg{parent = sign, x = 0, y = 0, w = 330, h = 70, svg = SIGN}
host.text{parent = sign, x = 0, y = 8, w = 330, h = 28, text = "Гостиная: найди котов", size = 21,
          color = "#8f3212", bold = true, align = "center"}
local counter = host.text{name = "count", parent = sign, x = 0, y = 36, w = 330, h = 24,
                          text = "Найдено: 0 из " .. total, size = 18, color = "#6b3a14", align = "center"}

-- "Мяу!" over a find, rising and fading.
local function pop(x, y)
  local t = host.text{x = x - 40, y = y, w = 80, h = 30, text = "Мяу!", size = 20, color = "#e0561b",
                      bold = true, align = "center"}
  local step = 0
  local h
  h = host.every(30, function()
    step = step + 1
    t:set{y = y - step * 2, alpha = 1 - step / 24}
    if step >= 24 then h:stop() t:remove() end
  end)
end

local function win()
  local panel = host.group{name = "win", x = 270, y = 150, alpha = 0}
  host.svg{parent = panel, x = 0, y = 0, w = 420, h = 220, svg = WIN}
  host.svg{parent = panel, x = 170, y = 28, w = 80, h = 80, svg = head("#f08a24", "#ffd0b0", "#7ccf5a", nil, 100, 100)}
  host.text{parent = panel, x = 0, y = 114, w = 420, h = 40, text = "Ура! Все коты найдены!", size = 26,
            color = "#e0561b", bold = true, align = "center"}
  host.text{parent = panel, x = 0, y = 158, w = 420, h = 30, text = "Возвращаемся в меню…", size = 20,
            color = "#6b3a14", align = "center"}
  local step = 0
  local fade
  fade = host.every(30, function()
    step = step + 1
    panel:set{alpha = step / 10}
    if step >= 10 then fade:stop() end
  end)
  host.after(2500, function()
    store:set("ex", "1")
    store:flush()
  end)
end

for i, c in ipairs(cats) do
  local cat = host.svg{name = "cat" .. i, x = c.x, y = c.y, w = c.w, h = c.h, svg = c.svg}
  cat:onTap(function()
    if c.found then return end
    c.found = true
    found = found + 1
    local side = math.max(c.w, c.h) + 26
    host.svg{x = c.x + c.w / 2 - side / 2, y = c.y + c.h / 2 - side / 2, w = side, h = side, svg = RING}
    pop(c.x + c.w / 2, c.y - 30)
    counter:set{text = "Найдено: " .. found .. " из " .. total}
    store:set("vb", "1000")
    store:flush()
    if found == total then win() end
  end)
end
