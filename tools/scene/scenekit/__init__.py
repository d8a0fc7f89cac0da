"""The scene compiler's parts: YAML with positions, the property tables, value encoders and the compiler."""
