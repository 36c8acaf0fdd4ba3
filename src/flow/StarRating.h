#pragma once
// Stars for a finished run: the longer the run against the level's reference time, the more
// stars. Strict comparisons: exactly half the reference time is still 2 stars, exactly a
// quarter still 1.

// 3 when elapsed > referenceTime * 50 / 100, else 2 when elapsed > referenceTime * 25 / 100,
// else 1 (computed in float, as the clock keeps its time).
int StarRating(float elapsed, float referenceTime);
