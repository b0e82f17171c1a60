// Placeholder until the PNG writer lands.
namespace engine::image {}
