#include "engine/xml_depth.h"

namespace engine {

bool XmlNestingWithin(const pugi::xml_node& node, int limit) {
  int depth = 0;
  pugi::xml_node current = node.first_child();
  if (!current) return true;
  depth = 1;
  while (current) {
    if (depth > limit) return false;
    if (pugi::xml_node child = current.first_child()) {
      current = child;
      ++depth;
      continue;
    }
    // Up until a next sibling exists or the walk is back at the start.
    while (current && !current.next_sibling()) {
      current = current.parent();
      --depth;
      if (current == node) return true;
    }
    if (current) current = current.next_sibling();
  }
  return true;
}

}  // namespace engine
