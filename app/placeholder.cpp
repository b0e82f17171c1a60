// Keeps the game library non-empty until the start-up code lands.
namespace app {}
