/*
 * Prints a node tree as indented JSON by walking it recursively. dumpTree() sets up one writer and
 * passes the root to writeNode(), which writes a node's record and then calls itself for each
 * child inside that node's object.
 */
#include "TreeDump.h"
#include "NodeRecord.h"
#include "engine/scene/Node.h"
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Rounds first, then writes a whole result as an integer: 12.001 appears as 12 and not 12.0, while
// 2.5 stays 2.5.
void number(Writer& w, double v) {
    double r = roundForDump(v);
    if (r == static_cast<double>(static_cast<long long>(r)))
        w.Int64(static_cast<long long>(r));
    else
        w.Double(r);
}

void key(Writer& w, const char* k) {
    w.Key(k);
}

void writeNode(Writer& w, tk::Node& node, bool ancestorsVisible) {
    // the renderer draws children in this order; dumps show the same
    node.sortAllChildren();
    NodeRecord r = describeNode(node, ancestorsVisible);
    w.StartObject();
    key(w, "class");
    w.String(r.className.c_str(), static_cast<rapidjson::SizeType>(r.className.size()));
    key(w, "tag");
    w.Int(r.tag);
    key(w, "z");
    w.Int(r.z);
    // An empty string leaves the key out altogether.
    auto text = [&](const char* k, const std::string& v) {
        if (v.empty()) return;
        key(w, k);
        w.String(v.c_str(), static_cast<rapidjson::SizeType>(v.size()));
    };
    text("image", r.image);
    text("text", r.text);
    text("font", r.font);
    key(w, "x");
    number(w, r.x);
    key(w, "y");
    number(w, r.y);
    key(w, "box");
    w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    w.StartArray();
    number(w, r.box.origin.x);
    number(w, r.box.origin.y);
    number(w, r.box.size.width);
    number(w, r.box.size.height);
    w.EndArray();
    key(w, "scale");
    // Compares what would be printed, so scales of 1.001 and 1.002 count as equal and give a
    // single number, not a pair.
    if (roundForDump(r.scaleX) == roundForDump(r.scaleY)) {
        number(w, r.scaleX);
    } else {
        w.StartArray();
        number(w, r.scaleX);
        number(w, r.scaleY);
        w.EndArray();
    }
    // Without this reset the children's array would be laid out on one line as well.
    w.SetFormatOptions(rapidjson::kFormatDefault);
    key(w, "rotation");
    number(w, r.rotation);
    key(w, "opacity");
    w.Int(r.opacity);
    key(w, "visible");
    w.Bool(r.visible);
    // These three keys appear only for nodes whose record has a value for them, so a missing key
    // differs from false or 0.
    if (r.enabled) {
        key(w, "enabled");
        w.Bool(*r.enabled);
    }
    if (r.selected) {
        key(w, "selected");
        w.Bool(*r.selected);
    }
    if (r.percentage) {
        key(w, "percentage");
        number(w, *r.percentage);
    }
    key(w, "actions");
    w.Uint64(r.actions);
    key(w, "children");
    w.StartArray();
    // a copy: describe() must not change the tree, but a handle keeps each child alive regardless
    const auto& children = node.getChildren();
    // The visibility in this node's record becomes the ancestors' visibility for its children.
    for (auto& child : children) writeNode(w, *child, r.visible);
    w.EndArray();
    w.EndObject();
}

} // namespace

std::string dumpTree(tk::Node& root) {
    rapidjson::StringBuffer buf;
    Writer w(buf);
    w.SetIndent(' ', 2);
    // The writer cuts extra decimals off instead of rounding them, which is why number() rounds
    // beforehand.
    w.SetMaxDecimalPlaces(2);
    // The root counts as having visible ancestors; nothing above it is looked at.
    writeNode(w, root, true);
    std::string out(buf.GetString(), buf.GetSize());
    out += '\n';
    return out;
}
