// What the picture and the report read of a drawing: its model space's
// entities as their DXF tags, its layers, its blocks and its groups. Only
// host_drawing.cpp knows where these come from.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace picture {

struct Point {
  double x = 0, y = 0, z = 0;
};

// One DXF group: a point's 10, 20 and 30 joined under 10, text in UTF-8,
// angles in radians.
struct Tag {
  enum Kind { Text, Integer, Real, Coordinates };
  int code = 0;
  Kind kind = Text;
  std::string text;
  long long integer = 0;
  double real = 0;
  Point point;
};

// An entity's tags, with the records that belong to it: a polyline's
// vertices, a block reference's attributes.
struct Entity {
  std::vector<Tag> tags;
  std::vector<Entity> parts;

  const Tag* find(int code) const;
  std::string text(int code, const std::string& otherwise = "") const;
  long long integer(int code, long long otherwise = 0) const;
  double real(int code, double otherwise = 0) const;  // an integer is read as a real too
  Point point(int code, Point otherwise = Point()) const;
  std::string type() const { return text(0); }
  std::string handle() const { return text(5); }
  std::string layer() const { return text(8, "0"); }
};

struct Layer {
  int colour = 7;        // the colour index; negative: the layer is off
  long trueColour = -1;  // 0xRRGGBB; -1 for none
};

struct Group {
  std::string name, handle, description;
  bool anonymous = false;
  bool selectable = true;
  std::vector<std::string> members;  // the handles of its entities, in its order
};

// The working drawing.
void forEachModelEntity(const std::function<void(const Entity&)>& visit);  // in the drawing's order
std::vector<Entity> blockEntities(const std::string& block);               // empty for no such block
Entity entityWithHandle(const std::string& handle);                       // no tags for no such entity
Point blockBase(const std::string& block);
Layer layer(const std::string& name);  // a layer the drawing lacks is white
std::vector<Group> groups();           // in the group dictionary's order

}  // namespace picture
