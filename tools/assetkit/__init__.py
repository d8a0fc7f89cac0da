"""Shared pieces of the asset compilers: loading an asset family's module, drawing with Cairo, writing PNG files
and property lists, and synthesising sound. Everything here is deterministic: fixed seeds, no timestamps."""
