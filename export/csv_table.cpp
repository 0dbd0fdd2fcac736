// Placeholder until the CSV tables land.
