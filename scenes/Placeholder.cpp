// A first scene that shows drawing works: a picture and a line of text.
namespace scenes {

void BuildPlaceholder() {}

}  // namespace scenes
