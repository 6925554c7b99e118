-- Чат котиков: a small panel over the screen where the cats of the game chat
-- among themselves, one message after another; the "×" hides it.

local X, Y, W, H = 548, 104, 392, 420

local function face(fur, inner)
  return string.format([[<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
<circle cx="50" cy="50" r="49" fill="#fff4e0"/>
<polygon points="16,46 24,10 46,32" fill="%s"/><polygon points="84,46 76,10 54,32" fill="%s"/>
<polygon points="22,40 26,20 38,32" fill="%s"/><polygon points="78,40 74,20 62,32" fill="%s"/>
<ellipse cx="50" cy="60" rx="34" ry="29" fill="%s"/>
<ellipse cx="37" cy="56" rx="6" ry="8" fill="#7ccf5a"/><ellipse cx="63" cy="56" rx="6" ry="8" fill="#7ccf5a"/>
<ellipse cx="37.5" cy="55" rx="2.2" ry="5.5" fill="#1d1d1d"/><ellipse cx="63.5" cy="55" rx="2.2" ry="5.5" fill="#1d1d1d"/>
<polygon points="46,66 54,66 50,71" fill="#e86a8a"/>
<path d="M50 71 Q45 77 40 74 M50 71 Q55 77 60 74" stroke="#3a2a20" stroke-width="2" fill="none"/>
</svg>]], fur, fur, inner, inner, fur)
end

local PANEL = [[<svg xmlns="http://www.w3.org/2000/svg" width="392" height="420" viewBox="0 0 392 420">
<rect x="2" y="8" width="388" height="410" rx="24" fill="#7a3b12" opacity="0.45"/>
<rect x="2" y="2" width="388" height="410" rx="24" fill="#fff8ec" stroke="#c8692a" stroke-width="3"/>
<rect x="2" y="2" width="388" height="58" rx="24" fill="#f2701c"/>
<rect x="2" y="36" width="388" height="24" fill="#f2701c"/>
<rect x="14" y="8" width="364" height="14" rx="7" fill="#ffffff" opacity="0.25"/>
<rect x="16" y="354" width="360" height="46" rx="23" fill="#ffffff" stroke="#e3b48c" stroke-width="2"/>
</svg>]]

local CLOSE = [[<svg xmlns="http://www.w3.org/2000/svg" width="44" height="44" viewBox="0 0 44 44">
<circle cx="22" cy="23" r="19" fill="#9c3d0c"/><circle cx="22" cy="21" r="19" fill="#ffffff"/>
<circle cx="22" cy="21" r="15" fill="#e0561b"/>
</svg>]]

local BUBBLE = [[<svg xmlns="http://www.w3.org/2000/svg" width="310" height="62" viewBox="0 0 310 62">
<rect x="10" y="2" width="298" height="58" rx="16" fill="%s" stroke="%s" stroke-width="2"/>
<polygon points="11,20 1,29 11,36" fill="%s"/>
</svg>]]

local cats = {
  {name = "Мурка", fur = "#9a9a9a", inner = "#f3b0c0", bubble = "#ffe9d2", edge = "#f0b27a"},
  {name = "Барсик", fur = "#f08a24", inner = "#ffd0b0", bubble = "#e4f4ff", edge = "#8cc4ea"},
  {name = "Снежок", fur = "#f4f4f4", inner = "#f7b6c6", bubble = "#eef9e4", edge = "#a6d58a"},
  {name = "Уголёк", fur = "#3b3b44", inner = "#c98a9a", bubble = "#f4eaff", edge = "#bfa4e8"},
}

local messages = {
  {1, "Всем мур! Кто уже нашёл кота за диваном?"},
  {2, "Я! А ещё одного — в цветочном горшке."},
  {3, "Лупа очень выручает на мелких местах."},
  {4, "Ночной сад во втором этапе — самый хитрый!"},
  {1, "Не забудьте крутануть колесо за подсказками."},
  {2, "Мяу! Играем ещё?"},
}

local panel = host.group{name = "panel", x = X, y = Y}
host.svg{name = "back", parent = panel, x = 0, y = 0, w = W, h = H, svg = PANEL}
host.text{parent = panel, x = 20, y = 14, w = 300, h = 34, text = "Чат котиков", size = 24, color = "#ffffff", bold = true}
host.text{parent = panel, x = 34, y = 366, w = 330, h = 26, text = "Котики печатают…", size = 17, color = "#b07a52"}

-- 48 x 48: a finger's width.
local close = host.svg{name = "close", parent = panel, x = W - 56, y = 6, w = 48, h = 48, svg = CLOSE}
host.text{parent = close, x = 0, y = 5, w = 48, h = 34, text = "×", size = 28, color = "#ffffff", bold = true, align = "center"}
close:onTap(function() panel:hide() end)

-- Newest message at the bottom, the oldest scroll off the top.
local ROW, ROWS, TOP = 72, 4, 70
local shown = {}

local function post(who, text)
  local cat = cats[who]
  local row = host.group{parent = panel, x = 14, y = TOP + ROWS * ROW}
  host.svg{parent = row, x = 0, y = 4, w = 52, h = 52, svg = face(cat.fur, cat.inner)}
  host.svg{parent = row, x = 56, y = 0, w = 310, h = 62,
           svg = string.format(BUBBLE, cat.bubble, cat.edge, cat.bubble)}
  host.text{parent = row, x = 80, y = 4, w = 280, h = 20, text = cat.name, size = 15, color = "#c0561b", bold = true}
  host.text{parent = row, x = 80, y = 24, w = 280, h = 36, text = text, size = 15, color = "#3d2a1e"}
  table.insert(shown, row)
  if #shown > ROWS then table.remove(shown, 1):remove() end
  for i, r in ipairs(shown) do r:set{y = TOP + (ROWS - #shown + i - 1) * ROW} end
end

local next = 1
local function tick()
  local m = messages[next]
  post(m[1], m[2])
  next = next % #messages + 1
end

tick()
host.every(2200, tick)
