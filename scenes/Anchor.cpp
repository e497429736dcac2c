// Scene builders live here.
namespace scenes { int kAnchor = 0; }
