// Gives every target one translation unit, so a folder's target exists
// before its own source list is filled in.
namespace {
[[maybe_unused]] constexpr int kAnchor = 0;
}
