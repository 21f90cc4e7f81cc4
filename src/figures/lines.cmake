# Sources of the line figures (lines, polylines, curves, arrows).
