// Placeholder until the mapping table lands.
