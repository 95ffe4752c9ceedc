// Reading an entity's tags by group code: the first tag under the code.
#include "drawing.h"

namespace picture {

const Tag* Entity::find(int code) const {
  for (const Tag& tag : tags)
    if (tag.code == code) return &tag;
  return nullptr;
}

std::string Entity::text(int code, const std::string& otherwise) const {
  const Tag* tag = find(code);
  return tag != nullptr && tag->kind == Tag::Text ? tag->text : otherwise;
}

long long Entity::integer(int code, long long otherwise) const {
  const Tag* tag = find(code);
  return tag != nullptr && tag->kind == Tag::Integer ? tag->integer : otherwise;
}

double Entity::real(int code, double otherwise) const {
  const Tag* tag = find(code);
  if (tag == nullptr) return otherwise;
  if (tag->kind == Tag::Real) return tag->real;
  return tag->kind == Tag::Integer ? static_cast<double>(tag->integer) : otherwise;
}

Point Entity::point(int code, Point otherwise) const {
  const Tag* tag = find(code);
  return tag != nullptr && tag->kind == Tag::Coordinates ? tag->point : otherwise;
}

}  // namespace picture
