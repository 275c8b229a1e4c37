#pragma once
#include "engine/base/Types.h"
#include <string>
#include <utility>
#include <vector>

namespace tk {
class Node;
}
struct NodeRecord;

// A tap-node query: field=value pairs that a node's dump must all match.
class NodeQuery {
public:
    using Pair = std::pair<std::string, std::string>;
    // Pairs as written in a script; false with a reason for an unknown field or a bad pair.
    static bool parse(const std::vector<std::string>& words, NodeQuery& out, std::string& error);

    bool matches(const NodeRecord& record) const;
    // The topmost (last drawn) visible node under root that matches; null if none.
    tk::Node* findTopmost(tk::Node& root, tk::Rect* worldBox = nullptr) const;
    // The query as a script would write it, for messages.
    std::string text() const;
    const std::vector<Pair>& pairs() const { return pairs_; }

private:
    std::vector<Pair> pairs_;
};
