-- Этап 2: ночной сад. Seven cats hide in a garden at night; each find is a tick
-- for the host ("1000" in vb), and when all are found the stage says it is over ("1" in ex).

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

local GARDEN = svg(960, 540, [[
<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#17214d"/><stop offset="1" stop-color="#4d4f93"/></linearGradient>
<linearGradient id="grass" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2f6a45"/><stop offset="1" stop-color="#1b3d28"/></linearGradient>
<rect x="0" y="0" width="960" height="400" fill="url(#sky)"/>
<circle cx="90" cy="40" r="2" fill="#ffffff"/><circle cx="240" cy="70" r="1.6" fill="#ffffff"/><circle cx="330" cy="30" r="2.4" fill="#fff6c0"/>
<circle cx="420" cy="92" r="1.6" fill="#ffffff"/><circle cx="520" cy="44" r="2" fill="#ffffff"/><circle cx="600" cy="110" r="1.4" fill="#ffffff"/>
<circle cx="660" cy="36" r="2.2" fill="#fff6c0"/><circle cx="930" cy="150" r="1.8" fill="#ffffff"/><circle cx="380" cy="160" r="1.4" fill="#ffffff"/>
<circle cx="520" cy="190" r="1.8" fill="#ffffff"/><circle cx="30" cy="130" r="1.6" fill="#ffffff"/><circle cx="900" cy="30" r="1.6" fill="#ffffff"/>
<circle cx="820" cy="96" r="60" fill="#fff3b0" opacity="0.18"/>
<circle cx="820" cy="96" r="44" fill="#fff6cf"/><circle cx="806" cy="84" r="8" fill="#ecdca0"/><circle cx="834" cy="112" r="6" fill="#ecdca0"/>
<path d="M0 320 Q120 270 260 300 Q420 250 600 296 Q780 262 960 300 V400 H0 Z" fill="#2c3b6c"/>
<rect x="0" y="396" width="960" height="144" fill="url(#grass)"/>
<rect x="50" y="170" width="240" height="220" fill="#6b5a8c"/>
<polygon points="30,176 170,70 310,176" fill="#3d2f5c"/><rect x="220" y="96" width="30" height="60" fill="#4a3a6a"/>
<rect x="84" y="216" width="90" height="78" rx="4" fill="#ffd86b"/>
<rect x="125" y="216" width="8" height="78" fill="#5a4a7a"/><rect x="84" y="251" width="90" height="8" fill="#5a4a7a"/>
<rect x="78" y="292" width="102" height="10" fill="#8d7ab0"/>
<rect x="206" y="250" width="58" height="140" rx="6" fill="#4a3a6a"/><circle cx="252" cy="324" r="4" fill="#ffd86b"/>
<path d="M290 300 H960" stroke="#8a78ad" stroke-width="10"/><path d="M290 352 H960" stroke="#8a78ad" stroke-width="10"/>
<path d="M306 396 V292 L316 280 L326 292 V396 Z M346 396 V292 L356 280 L366 292 V396 Z M386 396 V292 L396 280 L406 292 V396 Z M426 396 V292 L436 280 L446 292 V396 Z M466 396 V292 L476 280 L486 292 V396 Z M506 396 V292 L516 280 L526 292 V396 Z M546 396 V292 L556 280 L566 292 V396 Z M586 396 V292 L596 280 L606 292 V396 Z" fill="#9a88be"/>
<path d="M746 396 V292 L756 280 L766 292 V396 Z M786 396 V292 L796 280 L806 292 V396 Z M826 396 V292 L836 280 L846 292 V396 Z M866 396 V292 L876 280 L886 292 V396 Z M906 396 V292 L916 280 L926 292 V396 Z M946 396 V292 L956 280 L966 292 V396 Z" fill="#9a88be"/>
<rect x="680" y="170" width="44" height="240" fill="#4a3424"/>
<path d="M700 236 Q650 222 590 238" stroke="#4a3424" stroke-width="16" stroke-linecap="round" fill="none"/>
<circle cx="700" cy="130" r="86" fill="#24573d"/><circle cx="632" cy="170" r="58" fill="#2c6647"/><circle cx="770" cy="172" r="62" fill="#2c6647"/>
<circle cx="690" cy="92" r="50" fill="#336f4f"/>
<ellipse cx="380" cy="426" rx="96" ry="44" fill="#2f7a4a"/><ellipse cx="330" cy="438" rx="56" ry="32" fill="#358a53"/><ellipse cx="440" cy="440" rx="60" ry="30" fill="#2a6b41"/>
<ellipse cx="600" cy="436" rx="80" ry="36" fill="#2f7a4a"/><ellipse cx="650" cy="446" rx="50" ry="26" fill="#358a53"/>
<rect x="96" y="428" width="196" height="14" rx="6" fill="#a07a4a"/><rect x="96" y="410" width="196" height="12" rx="6" fill="#a07a4a"/>
<rect x="108" y="440" width="12" height="40" fill="#7a5632"/><rect x="268" y="440" width="12" height="40" fill="#7a5632"/>
<ellipse cx="194" cy="484" rx="110" ry="10" fill="#10261a" opacity="0.6"/>
<path d="M848 436 H920 L910 504 H858 Z" fill="#b0532c"/><rect x="842" y="428" width="84" height="14" rx="5" fill="#c8673a"/>
<path d="M860 430 Q856 396 868 380 M884 430 Q884 390 892 370 M906 430 Q912 400 904 384" stroke="#3c8a4a" stroke-width="4" fill="none"/>
<circle cx="868" cy="378" r="11" fill="#ff7aa8"/><circle cx="892" cy="366" r="12" fill="#ffd05a"/><circle cx="904" cy="382" r="10" fill="#b58cff"/>
<ellipse cx="470" cy="500" rx="34" ry="10" fill="#6f7a8a"/><ellipse cx="560" cy="520" rx="30" ry="9" fill="#6f7a8a"/><ellipse cx="390" cy="526" rx="28" ry="8" fill="#6f7a8a"/>
<circle cx="520" cy="380" r="3" fill="#f6ff8a"/><circle cx="250" cy="400" r="2.5" fill="#f6ff8a"/><circle cx="780" cy="430" r="3" fill="#f6ff8a"/>
<circle cx="620" cy="330" r="2.5" fill="#f6ff8a"/><circle cx="40" cy="450" r="3" fill="#f6ff8a"/>
]])

local TAIL = svg(40, 64, [[
<path d="M4 58 Q32 54 28 30 Q24 10 34 5" stroke="#f08a24" stroke-width="10" fill="none" stroke-linecap="round"/>
<path d="M12 56 L14 48 M26 44 L20 40 M28 28 L20 28 M27 16 L20 19" stroke="#b55a10" stroke-width="3" stroke-linecap="round"/>]])

local EYES = svg(48, 18, [[
<ellipse cx="12" cy="9" rx="8" ry="7" fill="#d6f25a"/><ellipse cx="36" cy="9" rx="8" ry="7" fill="#d6f25a"/>
<ellipse cx="12" cy="9" rx="2.5" ry="6" fill="#1d1d1d"/><ellipse cx="36" cy="9" rx="2.5" ry="6" fill="#1d1d1d"/>]])

local SLEEPER = svg(140, 80, [[
<path d="M16 58 Q2 40 24 34" stroke="#7d7d8c" stroke-width="11" stroke-linecap="round" fill="none"/>
<ellipse cx="68" cy="52" rx="56" ry="26" fill="#8a8a99" stroke="#5c5c6a" stroke-width="2"/>
<path d="M50 32 Q56 52 48 74 M70 28 Q76 52 70 78 M90 32 Q94 50 90 72" stroke="#6c6c7a" stroke-width="4" fill="none"/>
<circle cx="108" cy="44" r="22" fill="#8a8a99" stroke="#5c5c6a" stroke-width="2"/>
<polygon points="90,32 94,12 106,26" fill="#8a8a99"/><polygon points="112,25 124,11 128,33" fill="#8a8a99"/>
<path d="M98 46 Q102 50 106 46 M112 46 Q116 50 120 46" stroke="#5a3210" stroke-width="2" fill="none"/>
<polygon points="107,52 113,52 110,56" fill="#e86a8a"/>]])

local SITTER = svg(44, 56, [[
<path d="M34 52 Q46 44 40 30" stroke="#14142a" stroke-width="6" stroke-linecap="round" fill="none"/>
<ellipse cx="22" cy="40" rx="15" ry="16" fill="#14142a"/><circle cx="22" cy="18" r="11" fill="#14142a"/>
<polygon points="12,12 13,0 20,9" fill="#14142a"/><polygon points="32,12 31,0 24,9" fill="#14142a"/>
<ellipse cx="18" cy="17" rx="2.2" ry="3" fill="#f2d24a"/><ellipse cx="26" cy="17" rx="2.2" ry="3" fill="#f2d24a"/>]])

-- A cat inside the lit window, seen from behind.
local SHADOW = svg(34, 54, [[
<ellipse cx="17" cy="38" rx="13" ry="16" fill="#5a4a7a"/><circle cx="17" cy="16" r="10" fill="#5a4a7a"/>
<polygon points="8,11 9,0 15,8" fill="#5a4a7a"/><polygon points="26,11 25,0 19,8" fill="#5a4a7a"/>]])

local BLUE_EYES = svg(48, 18, [[
<ellipse cx="12" cy="9" rx="8" ry="7" fill="#7fd8ff"/><ellipse cx="36" cy="9" rx="8" ry="7" fill="#7fd8ff"/>
<ellipse cx="12" cy="9" rx="2.5" ry="6" fill="#1d1d1d"/><ellipse cx="36" cy="9" rx="2.5" ry="6" fill="#1d1d1d"/>]])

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

host.svg{name = "garden", x = 0, y = 0, w = 960, h = 540, svg = GARDEN}

local cats = {
  {x = 150, y = 52, w = 44, h = 56, svg = SITTER},
  {x = 96, y = 238, w = 34, h = 54, svg = SHADOW},
  {x = 354, y = 404, w = 48, h = 18, svg = EYES},
  {x = 596, y = 190, w = 84, h = 48, svg = SLEEPER},
  {x = 460, y = 240, w = 40, h = 64, svg = TAIL},
  {x = 770, y = 262, w = 54, h = 34, svg = head("#b9b9c4", "#f3b0c0", "#f2d24a", "0 0 100 63", 54, 34)},
  {x = 170, y = 452, w = 48, h = 18, svg = BLUE_EYES},
}

local total, found = #cats, 0

local sign = host.group{name = "hud", x = 315, y = 6}
host.svg{parent = sign, x = 0, y = 0, w = 330, h = 70, svg = SIGN}
host.text{parent = sign, x = 0, y = 8, w = 330, h = 28, text = "Ночной сад: найди котов", size = 21,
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
