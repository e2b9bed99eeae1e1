# Installation choice, loading, crash reports, updates and recovery
