/*
 * Reads field=value pairs from script words and finds the node they select. The parser rejects
 * unknown fields and malformed values, so the search can compare without reporting errors. The
 * search walks the tree in draw order, turns each node into a NodeRecord and tests it against all
 * pairs.
 */
#include "NodeQuery.h"
#include "NodeRecord.h"
#include "engine/scene/Node.h"
#include <charconv>

namespace {

// The whole string must be a number: "12.5" passes, while "12px" and the empty string fail.
bool parseNumber(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// Walks in draw order: children with negative z, the node, then the others.
void visitInDrawOrder(tk::Node& node, bool ancestorsVisible, const NodeQuery& q, tk::Node*& best,
                      tk::Rect& bestBox) {
    // The split below stops at the first child with z of 0 or more, so the children must be in
    // ascending order first.
    node.sortAllChildren();
    const auto& children = node.getChildren();
    bool visible = ancestorsVisible && node.isVisible();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visitInDrawOrder(*children[i], visible, q, best, bestBox);
    // This takes the ancestors' flag, not the combined one, because describeNode adds the node's
    // own visibility itself.
    NodeRecord r = describeNode(node, ancestorsVisible);
    if (r.visible && q.matches(r)) {
        // Each later match overwrites the earlier one, so the last drawn node wins.
        best = &node;
        bestBox = r.box;
    }
    for (; i < children.size(); ++i) visitInDrawOrder(*children[i], visible, q, best, bestBox);
}

} // namespace

bool NodeQuery::parse(const std::vector<std::string>& words, NodeQuery& out, std::string& error) {
    out.pairs_.clear();
    if (words.empty()) {
        error = "tap-node needs at least one field=value pair";
        return false;
    }
    for (const std::string& w : words) {
        // Only the first '=' splits the word: text=a=b asks for the text "a=b".
        auto eq = w.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "tap-node: '" + w + "' is not field=value";
            return false;
        }
        std::string key = w.substr(0, eq), value = w.substr(eq + 1);
        if (!NodeRecord::isField(key)) {
            error = "tap-node: unknown field '" + key + "'";
            return false;
        }
        double ignored = 0;
        if (NodeRecord::isNumericField(key) && !parseNumber(value, ignored)) {
            error = "tap-node: " + key + " needs a number, not '" + value + "'";
            return false;
        }
        if ((key == "visible" || key == "enabled" || key == "selected") && value != "true" &&
            value != "false") {
            error = "tap-node: " + key + " needs true or false, not '" + value + "'";
            return false;
        }
        out.pairs_.emplace_back(key, value);
    }
    return true;
}

bool NodeQuery::matches(const NodeRecord& record) const {
    for (const auto& [key, want] : pairs_) {
        // A node that lacks the field never matches, not even a pair with an empty value such as
        // image=.
        auto have = record.field(key);
        if (!have) return false;
        if (NodeRecord::isNumericField(key)) {
            double a = 0, b = 0;
            // Both sides are rounded to 2 decimals, so x=12.504 finds a node dumped at 12.5.
            if (!parseNumber(*have, a) || !parseNumber(want, b) || roundForDump(a) != roundForDump(b))
                return false;
        } else if (*have != want) {
            return false;
        }
    }
    return true;
}

tk::Node* NodeQuery::findTopmost(tk::Node& root, tk::Rect* worldBox) const {
    tk::Node* best = nullptr;
    tk::Rect box;
    visitInDrawOrder(root, true, *this, best, box);
    // The caller's box is left as it was when nothing matches.
    if (best && worldBox) *worldBox = box;
    return best;
}

std::string NodeQuery::text() const {
    std::string s;
    for (const auto& [key, value] : pairs_) {
        if (!s.empty()) s += ' ';
        bool quote = value.empty() || value.find_first_of(" \t\"#") != std::string::npos;
        s += key + "=" + (quote ? "\"" + value + "\"" : value);
    }
    return s;
}
