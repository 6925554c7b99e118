// host.rect, host.svg, host.text and host.group: a module's own objects under its
// node, with show, hide, set, remove and onTap.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

#include "runtime/Runtime.h"
#include "runtime/modules/HostApi.h"
#include "runtime/modules/SvgText.h"
#include "runtime/scene/Stage.h"
#include "runtime/gfx/TextRenderer.h"
#include "runtime/scene/TextNode.h"
#include "runtime/gfx/ColorText.h"
#include "runtime/scene/Views.h"

namespace rt {
namespace hostapi {

// The userdata holds a plain id and no pointer, so it needs no finaliser, and a script may keep it
// after its object is gone. The metatable must already exist through defineType():
// luaL_setmetatable with an unknown name sets none, and the later luaL_checkudata would refuse the
// value.
void pushRef(lua_State* L, const char* type, int id) {
    auto* r = static_cast<HostRef*>(lua_newuserdatauv(L, sizeof(HostRef), 0));
    r->id = id;
    luaL_setmetatable(L, type);
}

void defineType(lua_State* L, const char* type, const luaL_Reg* methods) {
    luaL_newmetatable(L, type);
    lua_newtable(L);
    luaL_setfuncs(L, methods, 0);
    // setfield pops the method table and leaves the metatable on top, so the final pop leaves the
    // stack as it was found. Callers rely on that, since they go on filling a table of their own
    // underneath.
    lua_setfield(L, -2, "__index");
    // getmetatable() gives false, so no module can edit the host's metatables.
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    lua_pop(L, 1);
}

}  // namespace hostapi

namespace {

using namespace hostapi;

enum class Kind { Rect, Svg, Text, Group };

// Everything a constructor table or set{} may hold, read raw (no metamethods run).
struct Fields {
    // An empty optional means the key was absent, and apply() then leaves that property as it is.
    // This lets the same struct serve both a constructor and a partial set{}.
    std::optional<double> x, y, w, h, alpha, rotation, scale;
    std::optional<bool> visible, bold;
    std::optional<int> size;
    std::optional<Color> color;
    std::optional<std::string> svg, text, name;
    std::optional<TextAlign> align;
    // 0 stands for "no parent given": makeObject() then uses the module's owner node, and objSet()
    // takes any other value as an attempt to move the object.
    int parent = 0;
};

// Returns nullopt for anything that is not a colour. 0xFF8800 is accepted, while -1 and 0x1000000
// are out of range and a float such as 1.0 is refused, being neither a Lua integer nor a string.
std::optional<Color> parseColor(lua_State* L, int idx) {
    if (lua_isinteger(L, idx)) {
        lua_Integer v = lua_tointeger(L, idx);
        if (v < 0 || v > 0xFFFFFF) return std::nullopt;
        return Color::fromHex(uint32_t(v));
    }
    // lua_type is used because lua_isstring also says yes to numbers, and lua_tolstring would then
    // turn the number into a string in place.
    if (lua_type(L, idx) != LUA_TSTRING) return std::nullopt;
    size_t len = 0;
    const char* s = lua_tolstring(L, idx, &len);
    return colorFromText(std::string_view(s, len));
}

// Accepts 1 to 40 bytes of ASCII letters, digits, '_' and '-'. The ranges are spelled out so the
// answer does not depend on the locale: "btn-1" passes, "my btn" and any accented letter fail.
bool validName(const std::string& s) {
    if (s.empty() || s.size() > 40) return false;
    for (char ch : s)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
              ch == '-'))
            return false;
    return true;
}

// Reads the table at `t` into fields; a bad field leaves its message in pendingError.
void readFields(lua_State* L, int t, ModuleCore& c, Fields& fields) {
    // Leaves the value on the stack, so each reader below pops one slot when done. `t` must be an
    // absolute index, because the pushed key would shift a relative one; the callers pass 1 and 2.
    auto field = [&](const char* key) {
        lua_pushstring(L, key);
        return lua_rawget(L, t);
    };
    // Keeps the first message only, so a script with several bad fields hears about the earliest
    // one read. Reading goes on after an error, and the callers test pendingError before they use
    // the fields.
    auto bad = [&](const char* key, const char* want) {
        if (c.pendingError.empty()) c.pendingError = std::string("field '") + key + "' must be " + want;
    };
    // nil counts as absent. The type is compared exactly, so the string "12" is an error and not a
    // number, and NaN or infinity never reaches the geometry.
    auto number = [&](const char* key, std::optional<double>& out) {
        int type = field(key);
        if (type == LUA_TNUMBER) {
            double v = lua_tonumber(L, -1);
            if (std::isfinite(v))
                out = v;
            else
                bad(key, "a finite number");
        } else if (type != LUA_TNIL) {
            bad(key, "a number");
        }
        lua_pop(L, 1);
    };
    // The limit is in bytes, not characters. The copy is made with its length, so zero bytes
    // inside the Lua string survive.
    auto text = [&](const char* key, std::optional<std::string>& out, size_t maxLen) {
        int type = field(key);
        if (type == LUA_TSTRING) {
            size_t len = 0;
            const char* s = lua_tolstring(L, -1, &len);
            if (len <= maxLen)
                out = std::string(s, len);
            else
                bad(key, "shorter");
        } else if (type != LUA_TNIL) {
            bad(key, "a string");
        }
        lua_pop(L, 1);
    };
    auto flag = [&](const char* key, std::optional<bool>& out) {
        int type = field(key);
        if (type == LUA_TBOOLEAN)
            out = lua_toboolean(L, -1) != 0;
        else if (type != LUA_TNIL)
            bad(key, "a boolean");
        lua_pop(L, 1);
    };
    number("x", fields.x);
    number("y", fields.y);
    number("w", fields.w);
    number("h", fields.h);
    number("alpha", fields.alpha);
    number("rotation", fields.rotation);
    number("scale", fields.scale);
    flag("visible", fields.visible);
    flag("bold", fields.bold);
    // Read as a double and checked before rounding: 12.5 becomes 13, while 3.9 is refused although
    // it would round to 4.
    std::optional<double> size;
    number("size", size);
    if (size) {
        if (*size >= 4 && *size <= 200)
            fields.size = int(std::lround(*size));
        else
            bad("size", "between 4 and 200");
    }
    if (field("color") != LUA_TNIL) {
        fields.color = parseColor(L, -1);
        if (!fields.color) bad("color", "\"#rrggbb\", \"#rrggbbaa\" or 0xRRGGBB");
    }
    lua_pop(L, 1);
    text("svg", fields.svg, c.limits().maxSvgBytes);
    text("text", fields.text, c.limits().maxTextBytes);
    text("name", fields.name, 40);
    // text() leaves the name empty when it was too long, so this check runs just for names that
    // fit. An empty string given as the name is refused here too.
    if (fields.name && !validName(*fields.name)) bad("name", "letters, digits, '_' or '-'");
    std::optional<std::string> align;
    text("align", align, 8);
    if (align) {
        if (*align == "left")
            fields.align = TextAlign::Left;
        else if (*align == "center")
            fields.align = TextAlign::Center;
        else if (*align == "right")
            fields.align = TextAlign::Right;
        else
            bad("align", "\"left\", \"center\" or \"right\"");
    }
    int ptype = field("parent");
    if (ptype != LUA_TNIL) {
        // luaL_testudata answers null on a mismatch. luaL_checkudata would raise from here and
        // jump over the destructors of `fields` and the strings above.
        auto* r = static_cast<HostRef*>(luaL_testudata(L, -1, ObjectType));
        if (r)
            fields.parent = r->id;
        else
            bad("parent", "an object of this module");
    }
    lua_pop(L, 1);
    // Zero passes this check, as a rectangle may have no area; drawSvg() has its own stricter
    // rule. The values are finite by now, so two comparisons cover every case.
    for (auto* v : {&fields.w, &fields.h})
        if (*v && (**v < 0 || **v > c.limits().maxSide))
            bad(v == &fields.w ? "w" : "h", "between 0 and the largest side");
}

// Gives null both for an id that is no longer listed and for a listed object whose node reference
// comes back empty, so callers need a single test.
Node* nodeOf(ModuleCore& c, int id) {
    auto it = c.objects.find(id);
    return it == c.objects.end() ? nullptr : it->second.node.get();
}

// The cost model of drawing, from this machine's renderer: per pixel touched, a
// translucent fill, a picture placed as it is on whole pixels (faded or not), and
// one scaled, turned or placed between pixels.
constexpr double kFillNsPerPixel = 5;
constexpr double kCopyNsPerPixel = 2.5;
constexpr double kResampleNsPerPixel = 25;

// What drawing a box of w x h of node `n` under `parent` costs; never more than
// the stage's pixels, whatever the size.
double drawNs(const ModuleCore& c, const Node& n, const Node* parent, double w, double h, bool picture) {
    // Builds the matrix from the node up to, but not including, the module's owner, so the owner's
    // own transform does not enter the cost. `parent` is passed in because a node under
    // construction is not in the tree yet.
    Matrix m = n.localMatrix();
    for (const Node* p = parent; p && p != c.owner(); p = p->parent()) m = p->localMatrix() * m;
    // The size of the upright box around the transformed one. A 100x50 box turned by 90 degrees
    // gives 50x100, and one scaled by 2 gives 200x100.
    const double bw = std::fabs(m.a) * w + std::fabs(m.c) * h, bh = std::fabs(m.b) * w + std::fabs(m.d) * h;
    const double pixels = std::min(bw, double(Runtime::StageWidth)) * std::min(bh, double(Runtime::StageHeight));
    // An infinite side is cut to the stage by min, but infinity times zero is NaN, which min hands
    // through as its first argument. Such a node is charged as a whole stage of resampling, the
    // dearest case.
    if (!std::isfinite(pixels)) return double(Runtime::StageWidth) * Runtime::StageHeight * kResampleNsPerPixel;
    if (!picture) return pixels * kFillNsPerPixel;
    const bool asItIs =
        m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0 && m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty);
    // For a 100x50 picture that fits the stage, a place at (10, 20) costs 5000 * 2.5 = 12500 ns.
    // Moved to x = 10.5 it costs 5000 * 25 = 125000 ns.
    return pixels * (asItIs ? kCopyNsPerPixel : kResampleNsPerPixel);
}

// Sets an object's drawing cost on the module's account.
void recost(ModuleCore& c, ModuleCore::Object& obj, Node& n, const Node* parent) {
    double ns = 0;
    if (n.hasFill()) ns += drawNs(c, n, parent, n.baseWidth(), n.baseHeight(), false);
    if (auto* v = dynamic_cast<BitmapView*>(&n); v && v->drawn())
        ns += drawNs(c, n, parent, v->drawn()->width(), v->drawn()->height(), true);
    // Only renderText() makes textPixels positive, and it is given text nodes alone, which is what
    // makes the static_cast valid. The height is recovered from the area: 14400 pixels in a box
    // 100 wide count as 144 high. The floor of 1 avoids dividing by zero.
    if (obj.textPixels > 0) {
        const auto& t = static_cast<const TextNode&>(n);
        ns += drawNs(c, n, parent, t.baseWidth(), double(obj.textPixels) / std::max(1.0, t.baseWidth()), true);
    }
    // Only the difference from the object's last cost is added, so recosting an unchanged object
    // changes nothing and the total stays the sum over objects.
    c.drawNsUsed += ns - obj.drawNs;
    obj.drawNs = ns;
}

// Objects whose node is gone are skipped and keep the cost they had.
void recostAll(ModuleCore& c) {
    for (auto& [id, obj] : c.objects)
        if (Node* n = obj.node.get()) recost(c, obj, *n, n->parent());
}

// Adds up in double so that large counts cannot overflow. addedBytes may be negative, when a text
// is about to be replaced by a smaller one.
bool overMemory(const ModuleCore& c, long long addedBytes) {
    return double(c.heapBytes()) + double(c.externalBytes()) + double(addedBytes) > double(c.limits().memoryBytes);
}

// A picture's rasterisation runs in C and cannot be cut short; no picture may be
// foreseen to take longer than this many frames' limit (at loading, where the
// callback's budget is larger than a frame's).
constexpr double kMaxPictureFrames = 4;

// Elements of a picture: what its rasterisation works through one by one.
int shapeCount(std::string_view svg) {
    int n = 0;
    // Counts '<' followed by a letter, so closing tags, comments and declarations are left out:
    // "<svg><g><rect/></g></svg>" gives 3. Writing the bound as i + 1 < size keeps an empty text
    // from wrapping below zero, and the cast matters because isalpha is undefined for negative
    // values.
    for (size_t i = 0; i + 1 < svg.size(); ++i)
        if (svg[i] == '<' && std::isalpha(static_cast<unsigned char>(svg[i + 1]))) ++n;
    return n;
}

// Draws an SVG object at its box size, once for each text and size: an object
// that shows a picture the module already has shares it.
bool drawSvg(ModuleCore& c, ModuleCore::Object& obj, BitmapView& view) {
    // Sides are rounded before the test, so a width of 0.4 becomes 0 and is refused although
    // readFields() let it through.
    int w = int(std::lround(view.baseWidth())), h = int(std::lround(view.baseHeight()));
    if (w <= 0 || h <= 0) {
        c.pendingError = "an svg object needs w and h";
        return false;
    }
    // The key joins size and full text, as in "120x80 <svg...". The same drawing at another size
    // is therefore another picture, and setting the same text and size again costs nothing.
    std::string key = std::to_string(w) + "x" + std::to_string(h) + " " + obj.svg;
    if (key == obj.pictureKey) return true;
    auto known = c.pictures.find(key);
    // Equal keys have already returned, so the picture the object gives up here is a different
    // entry from `known`. Sharing adds a user but no pixels, and skips the allowance and time
    // checks below.
    if (known != c.pictures.end()) {
        c.releasePicture(obj);
        ++known->second.users;
        obj.pictureKey = std::move(key);
        view.setBitmap(known->second.bitmap);
        return true;
    }
    // Widened before multiplying, since the product of two large int sides may not fit an int. The
    // object's old picture is still counted at this point, so its replacement has to fit beside
    // it.
    const long long pixels = (long long)w * h;
    if (c.pixelsUsed + pixels > c.limits().maxPixels) {
        c.pendingError = "pictures over the module's pixel allowance";
        return false;
    }
    // Pictures are charged at four bytes a pixel: 200x100 is 20000 pixels and 80000 bytes. The
    // cheap tests come first, so an oversized request ends before any drawing work is spent on it.
    if (overMemory(c, pixels * 4)) {
        c.pendingError = "pictures over the module's memory";
        return false;
    }
    if (shapeCount(obj.svg) > c.limits().maxSvgShapes) {
        c.pendingError = "an svg of more than " + std::to_string(c.limits().maxSvgShapes) + " shapes";
        return false;
    }
    const std::string what = "svg of module '" + c.name() + "'";
    auto foreseen = foreseeSvgMs(obj.svg, w, h, what);
    if (!foreseen) {
        c.pendingError = "the svg text is not a drawing";
        return false;
    }
    // The drafts came out of the same allowance; what is left must cover the picture.
    // Never more than a few frames' limit, whatever the callback's own budget.
    const double left = std::min(c.msLeft(), kMaxPictureFrames * c.limits().frameLimitMs);
    if (*foreseen > left) {
        c.pendingError = "the svg would take " + std::to_string(int(std::lround(*foreseen))) + " ms to draw at " +
                         std::to_string(w) + "x" + std::to_string(h) + " (" +
                         std::to_string(int(std::max(0.0, left))) + " ms left)";
        return false;
    }
    auto bmp = rasteriseSvgText(obj.svg, w, h, what);
    if (!bmp) {
        c.pendingError = "the svg text is not a drawing";
        return false;
    }
    // The old picture is given up only after the new one exists, so a failure above leaves the
    // object showing what it had. The key and bitmap are moved from last, after the table entry
    // has copied them.
    c.releasePicture(obj);
    c.pixelsUsed += (long long)bmp->width() * bmp->height();
    c.pictures[key] = ModuleCore::Picture{bmp, 1};
    obj.pictureKey = std::move(key);
    view.setBitmap(std::move(bmp));
    return true;
}

// The most pixels a text can take once laid out: greedy wrapping fills each two
// lines together past the width, so a paragraph takes at most two lines per
// width of its text, and two more.
long long textPixelsBound(const TextNode& t) {
    TextRenderer& r = TextRenderer::instance();
    // A box less than one pixel wide gives 0, which is treated as no wrapping and also keeps the
    // division below from being by zero.
    const int wrap = t.wrap() ? int(t.baseWidth()) : 0;
    long long lines = 0, widest = 0;
    std::string_view text = t.text();
    // The loop runs while from <= size so that the empty line after a final '\n' counts: "a\n"
    // makes two lines.
    for (size_t from = 0; from <= text.size();) {
        size_t to = std::min(text.find('\n', from), text.size());
        long long width = r.textWidth(std::string(text.substr(from, to - from)), t.style());
        widest = std::max(widest, width);
        // Text 250 wide in a box of 100 gives 2 * 2 + 2 = 6 lines. At a line height of 24 the
        // bound is 100 * 6 * 24 = 14400 pixels.
        lines += wrap > 0 ? 2 * (width / wrap) + 2 : 1;
        from = to + 1;
    }
    // A single character can be wider than a narrow box, so the width is taken as at least twice
    // the font size.
    const long long w = wrap > 0 ? std::max<long long>(wrap, 2ll * t.style().size) : widest;
    return w * lines * r.lineHeight(t.style().size);
}

// Lays a text out now, inside the host call, so that its surface is bounded,
// counted and paid for by the module, never made by surprise while drawing.
bool renderText(ModuleCore& c, ModuleCore::Object& obj, TextNode& t) {
    const long long bound = t.text().empty() ? 0 : textPixelsBound(t);
    // The object's present surface is taken out before the bound goes in, as the new one replaces
    // it: with 50000 used, 10000 of them by this text, and a bound of 14400, the test sees 54400.
    if (c.pixelsUsed - obj.textPixels + bound > c.limits().maxPixels) {
        c.pendingError = "text over the module's pixel allowance";
        return false;
    }
    if (overMemory(c, (bound - obj.textPixels) * 4)) {
        c.pendingError = "text over the module's memory";
        return false;
    }
    t.setWrap(true);  // lays it out again at the box's width
    auto pic = t.rendered();
    const long long pixels = pic ? (long long)pic->width() * pic->height() : 0;
    // The bound served only for the tests; the account is settled with the real size of the
    // laid-out bitmap.
    c.pixelsUsed += pixels - obj.textPixels;
    obj.textPixels = pixels;
    return true;
}

// Applies fields to an object's node under `parent`; false with pendingError set.
bool apply(ModuleCore& c, ModuleCore::Object& obj, Node& n, const Node* parent, const Fields& s) {
    if (s.x) n.setX(*s.x);
    if (s.y) n.setY(*s.y);
    if (s.alpha) n.setAlpha(*s.alpha);
    if (s.rotation) n.setRotation(*s.rotation);
    if (s.scale) {
        n.setScaleX(*s.scale);
        n.setScaleY(*s.scale);
    }
    if (s.visible) n.setVisible(*s.visible);
    bool resized = s.w || s.h;
    // A side that was not given keeps its current value, so set{w = 50} leaves the height alone.
    if (resized) n.setBaseSize(s.w ? *s.w : n.baseWidth(), s.h ? *s.h : n.baseHeight());
    bool drawn = true;
    // Fields that do not belong to the object's kind are passed over without an error, such as svg
    // on a rectangle or color on a group.
    if (auto* t = dynamic_cast<TextNode*>(&n)) {
        TextStyle style = t->style();
        if (s.size) style.size = *s.size;
        if (s.color) style.color = *s.color;
        if (s.bold) style.bold = *s.bold;
        if (s.align) style.align = *s.align;
        t->setStyle(style);
        if (s.text) t->setText(*s.text);
        // Any change of its look lays it out again here, never later while drawing.
        if (s.text || s.size || s.bold || s.color || s.align || resized) drawn = renderText(c, obj, *t);
    } else if (auto* v = dynamic_cast<BitmapView*>(&n)) {
        if (s.svg) obj.svg = *s.svg;
        if (s.svg || resized) drawn = drawSvg(c, obj, *v);
    } else if (s.color && n.hasFill()) {
        n.setFill(*s.color);
    }
    if (!drawn) return false;
    // A group's place, scale or turn changes what drawing everything in it costs.
    if ((s.x || s.y || s.scale || s.rotation) && !n.children().empty())
        recostAll(c);
    // Comes after all setters, since the cost depends on the final place, size and picture. When
    // recostAll() has already handled this object, the second call adds a difference of zero.
    recost(c, obj, n, parent);
    // The account is in nanoseconds and the limit in milliseconds: a limit of 4 ms is 4,000,000
    // ns. An object that goes over is hidden as well as reported.
    if (c.drawNsUsed > c.limits().drawingMs * 1e6) {
        c.pendingError = "drawing over the module's allowance (" +
                         std::to_string(int(std::lround(c.limits().drawingMs))) + " ms a frame)";
        n.setVisible(false);
        return false;
    }
    return true;
}

// Shared by the four constructors. All C++ objects with destructors live inside the try block, so
// they are gone before raisePending() may jump out, and no exception travels through Lua's C
// frames.
int makeObject(lua_State* L, Kind kind) {
    luaL_checktype(L, 1, LUA_TTABLE);
    ModuleCore& c = enter(L);
    int id = 0;
    try {
        Fields s;
        readFields(L, 1, c, s);
        // The parent is null when a script passes an object that was removed, or when the module's
        // owner is no longer there; both end in the same message.
        Node* parent = s.parent ? nodeOf(c, s.parent) : c.owner();
        if (c.pendingError.empty() && !parent) c.pendingError = "the parent object is gone";
        if (c.pendingError.empty() && int(c.objects.size()) >= c.limits().maxObjects)
            c.pendingError = "too many objects";
        if (c.pendingError.empty()) {
            std::string name = s.name.value_or("");
            std::unique_ptr<Node> node;
            switch (kind) {
                case Kind::Rect: {
                    node = std::make_unique<Node>(name);
                    node->setFill(s.color.value_or(Color{255, 255, 255, 255}));
                    break;
                }
                case Kind::Group:
                    node = std::make_unique<Node>(name);
                    break;
                case Kind::Svg:
                    node = std::make_unique<BitmapView>(name);
                    break;
                case Kind::Text: {
                    auto t = std::make_unique<TextNode>(name);
                    t->setWrap(true);
                    TextStyle style;
                    style.color = Color{0, 0, 0, 255};
                    t->setStyle(style);
                    node = std::move(t);
                    break;
                }
            }
            ModuleCore::Object obj;
            // The object's entry keeps just a reference, from which get() may return null, while
            // the tree takes ownership through addChild().
            obj.node = node->ref();
            if (kind == Kind::Svg && !s.svg)
                c.pendingError = "an svg object needs its svg text";
            else if (kind != Kind::Group && (!s.w || !s.h))
                c.pendingError = "an object needs w and h";
            else if (apply(c, obj, *node, parent, s)) {
                // The node joins its parent only once every field has been applied within the
                // limits. On failure the unique_ptr destroys it, and the scene never saw it.
                id = c.nextObjectId++;
                parent->addChild(std::move(node));
                c.objects.emplace(id, std::move(obj));
            } else {
                c.forget(obj);
            }
        }
    } catch (const std::exception& e) {
        c.pendingError = std::string("cannot make the object: ") + e.what();
    }
    leave(c);
    raisePending(L, c);
    pushRef(L, ObjectType, id);
    // Kept by id, so a tap can hand the very same value back to the module.
    lua_rawgeti(L, LUA_REGISTRYINDEX, c.objectsRef);
    // rawseti consumes this copy and the pop drops the table, leaving the new userdata as the
    // result.
    lua_pushvalue(L, -2);
    lua_rawseti(L, -2, id);
    lua_pop(L, 1);
    return 1;
}

int hostRect(lua_State* L) {
    return makeObject(L, Kind::Rect);
}
int hostSvg(lua_State* L) {
    return makeObject(L, Kind::Svg);
}
int hostText(lua_State* L) {
    return makeObject(L, Kind::Text);
}
int hostGroup(lua_State* L) {
    return makeObject(L, Kind::Group);
}

int selfId(lua_State* L) {
    return static_cast<HostRef*>(luaL_checkudata(L, 1, ObjectType))->id;
}

// Does not go through enter(), so showing and hiding are not counted as host calls. On a removed
// object it does nothing; either way it returns the object, so calls can be chained.
int objShowHide(lua_State* L, bool show) {
    int id = selfId(L);
    if (Node* n = nodeOf(*ModuleCore::of(L), id)) n->setVisible(show);
    lua_settop(L, 1);
    return 1;
}
int objShow(lua_State* L) {
    return objShowHide(L, true);
}
int objHide(lua_State* L) {
    return objShowHide(L, false);
}

int objSet(lua_State* L) {
    int id = selfId(L);
    luaL_checktype(L, 2, LUA_TTABLE);
    ModuleCore& c = enter(L);
    try {
        Fields s;
        readFields(L, 2, c, s);
        auto it = c.objects.find(id);
        // Changing an object that is gone is not an error: the call does nothing and returns the
        // same value. Bad fields are still reported.
        Node* n = it == c.objects.end() ? nullptr : it->second.node.get();
        if (c.pendingError.empty() && n) {
            if (s.parent)
                c.pendingError = "an object keeps its parent";
            else
                apply(c, it->second, *n, n->parent(), s);
        }
    } catch (const std::exception& e) {
        c.pendingError = std::string("cannot change the object: ") + e.what();
    }
    leave(c);
    raisePending(L, c);
    lua_settop(L, 1);
    return 1;
}

// A node counts as within itself, and a null node is within nothing.
bool isWithin(const Node* n, const Node* ancestor) {
    for (; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}

int objRemove(lua_State* L) {
    int id = selfId(L);
    ModuleCore& c = enter(L);
    // Ids and references are collected first because erasing from the map during the loop would
    // invalidate its iterator, and because the Lua side is cleaned up after leave(). A second
    // remove() finds no node and leaves both lists empty.
    std::vector<int> gone;
    std::vector<int> refs;
    try {
        if (Node* n = nodeOf(c, id)) {
            // The object and every object inside it go together.
            for (auto& [oid, obj] : c.objects) {
                if (isWithin(obj.node.get(), n)) {
                    gone.push_back(oid);
                    refs.push_back(obj.tapRef);
                    c.forget(obj);
                }
            }
            for (int oid : gone) c.objects.erase(oid);
            // The node is taken off last: isWithin() walks parent links, so the tree must stay
            // whole until all the objects inside have been found.
            if (Stage* stage = n->stage())
                stage->retire(*n);
            else if (Node* p = n->parent())
                p->removeChild(*n);
        }
    } catch (const std::exception&) {
    }
    leave(c);
    // Setting an existing key to nil and freeing a reference allocate nothing.
    lua_rawgeti(L, LUA_REGISTRYINDEX, c.objectsRef);
    for (int oid : gone) {
        lua_pushnil(L);
        lua_rawseti(L, -2, oid);
    }
    lua_pop(L, 1);
    for (int ref : refs) luaL_unref(L, LUA_REGISTRYINDEX, ref);
    return 0;
}

int objOnTap(lua_State* L) {
    int id = selfId(L);
    bool clear = lua_isnoneornil(L, 2);
    if (!clear) luaL_checktype(L, 2, LUA_TFUNCTION);
    // Pads or trims to two slots so the function is on top, where luaL_ref pops it. This happens
    // before enter() because luaL_ref may raise on lack of memory.
    lua_settop(L, 2);
    int ref = clear ? LUA_NOREF : luaL_ref(L, LUA_REGISTRYINDEX);
    ModuleCore& c = enter(L);
    int old = LUA_NOREF;
    try {
        auto it = c.objects.find(id);
        Node* n = it == c.objects.end() ? nullptr : it->second.node.get();
        if (n) {
            old = it->second.tapRef;
            it->second.tapRef = ref;
            // The old listener goes first, so an object has one tap handler however often onTap is
            // called.
            n->removeListener(EventType::Tap, "moduleTap");
            if (!clear) {
                // The listener holds the module weakly and the object by id. It thus does not keep
                // the module alive, and a tap after either has gone does nothing.
                std::weak_ptr<ModuleCore> weak = c.weak_from_this();
                n->addListener(EventType::Tap, "moduleTap", [weak, id](Event&) {
                    auto core = weak.lock();
                    if (!core) return;
                    guarded(*core, [&] {
                        auto found = core->objects.find(id);
                        if (found == core->objects.end()) return;
                        int objectsRef = core->objectsRef;
                        core->callRef(found->second.tapRef, [objectsRef, id](lua_State* S) {
                            // Pushes the object's own userdata as the single argument: table, then
                            // value, then the table is removed from beneath. The returned 1 is the
                            // number of arguments.
                            lua_rawgeti(S, LUA_REGISTRYINDEX, objectsRef);
                            lua_rawgeti(S, -1, id);
                            lua_remove(S, -2);
                            return 1;
                        });
                    });
                });
            }
        } else {
            old = ref;  // the object is gone: nothing keeps the function
        }
    } catch (const std::exception&) {
        old = ref;
    }
    leave(c);
    // `old` is the reference that is no longer needed, either the replaced function or the new one
    // when its object is gone. luaL_unref ignores LUA_NOREF, so a first onTap needs no special
    // case.
    luaL_unref(L, LUA_REGISTRYINDEX, old);
    lua_settop(L, 1);
    return 1;
}

}  // namespace

// Expects the host table on top of the stack. defineType() leaves the stack balanced, so
// luaL_setfuncs then adds the constructors to that table.
void installHostObjects(lua_State* L) {
    static const luaL_Reg methods[] = {{"show", objShow},     {"hide", objHide},   {"set", objSet},
                                       {"remove", objRemove}, {"onTap", objOnTap}, {nullptr, nullptr}};
    defineType(L, ObjectType, methods);
    static const luaL_Reg makers[] = {
        {"rect", hostRect}, {"svg", hostSvg}, {"text", hostText}, {"group", hostGroup}, {nullptr, nullptr}};
    luaL_setfuncs(L, makers, 0);
}

}  // namespace rt
