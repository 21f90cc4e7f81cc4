// Balloon tests.
