// Anchor so the library exists before the first service lands.
namespace sdk {
int kSdkAnchor = 0;
}
