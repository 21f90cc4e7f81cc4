// Label editing tests.
