# Tests of the figure family.
