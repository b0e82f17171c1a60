// Placeholder until the species sheet data lands.
namespace species::data {}
