# Profile and rankings screens, leaderboards
