// The object model library; its units arrive with the object tree.
