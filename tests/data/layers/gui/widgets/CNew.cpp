// A folder that the layer tables do not know.
