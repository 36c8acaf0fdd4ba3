/*
 * Tests the higher threshold first: against 120, a run of 61 rates 3 and 60 rates 2.
 */
#include "flow/StarRating.h"

int StarRating(float elapsed, float referenceTime) {
    if (elapsed > referenceTime * 50.0f / 100.0f) {
        return 3;
    }
    if (elapsed > referenceTime * 25.0f / 100.0f) {
        return 2;
    }
    return 1;
}
