/*
 * Turns the JSON dump of a screen into a flat list of nodes, and words a node for report lines.
 * parseTree accepts a JSON object and hands it to flatten, which walks it depth first and appends
 * a node before its children, so a parent's index is lower than theirs. Clipping and movement are
 * passed down the recursion, so a node carries what its ancestors imply.
 */
#include "LayoutNode.h"

#include <cstdio>
#include <rapidjson/document.h>

namespace layoutcheck {

// Image and text are left out when empty, so a plain label reads: Label "Play" [10,20 100x40].
std::string LayoutNode::describe() const {
    char where[96];
    std::snprintf(where, sizeof where, " [%.0f,%.0f %.0fx%.0f]", box.x, box.y, box.w, box.h);
    std::string what = className;
    if (!image.empty()) what += " " + image;
    if (!text.empty()) what += " \"" + text + "\"";
    return what + where;
}

namespace {

bool clipsChildren(const std::string& cls) {
    return cls == "ScrollView" || cls == "TableView" || cls == "ClippingNode";
}

// A field that is missing or has the wrong JSON type keeps its LayoutNode default, such as opacity
// 255.
void flatten(const rapidjson::Value& v, int parent, bool clipped, bool moving, std::vector<LayoutNode>& out) {
    LayoutNode n;
    auto str = [&](const char* k) {
        auto it = v.FindMember(k);
        return it != v.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString())
                                                           : std::string();
    };
    n.className = str("class");
    n.image = str("image");
    n.text = str("text");
    if (auto it = v.FindMember("box"); it != v.MemberEnd() && it->value.IsArray() && it->value.Size() == 4) {
        const auto& b = it->value;
        n.box = {b[0].GetFloat(), b[1].GetFloat(), b[2].GetFloat(), b[3].GetFloat()};
    }
    if (auto it = v.FindMember("opacity"); it != v.MemberEnd() && it->value.IsInt())
        n.opacity = it->value.GetInt();
    if (auto it = v.FindMember("visible"); it != v.MemberEnd() && it->value.IsBool())
        n.visible = it->value.GetBool();
    if (auto it = v.FindMember("actions"); it != v.MemberEnd() && it->value.IsInt())
        n.actions = it->value.GetInt();
    n.parent = parent;
    n.clipped = clipped;
    n.moving = moving || n.actions > 0;
    // Kept as an index because the recursion below grows out, which can move its elements.
    int self = int(out.size());
    out.push_back(n);
    // The clipping node itself is not marked, only what lies under it.
    bool childClipped = clipped || clipsChildren(n.className);
    bool childMoving = out[size_t(self)].moving;
    if (auto it = v.FindMember("children"); it != v.MemberEnd() && it->value.IsArray())
        for (const auto& c : it->value.GetArray()) flatten(c, self, childClipped, childMoving, out);
}

} // namespace

// An accepted object yields at least its root, so an empty result means failure and error is set.
std::vector<LayoutNode> parseTree(const std::string& json, std::string& error) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = "not a tree dump (no JSON object)";
        return {};
    }
    std::vector<LayoutNode> out;
    flatten(doc, -1, false, false, out);
    return out;
}

} // namespace layoutcheck
