// Placeholder until the run sequence lands.
