#pragma once
#include <string>

namespace tk {
class Node;
}

// The tree under root as pretty JSON: one object per node, keys in a fixed order, children in
// draw order, numbers rounded to 2 decimals, so the same tree always gives the same bytes.
std::string dumpTree(tk::Node& root);
