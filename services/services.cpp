// Placeholder translation unit until the first service lands.
namespace services {}
