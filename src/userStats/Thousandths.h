/// Sums of money and ad worth travel to the servers as integer thousandths. The product is formed in single
/// precision, as the servers' figures were, and saturates instead of overflowing: a large or infinite sum gives
/// the int limit of its sign, NaN gives 0.
#pragma once

/// `value` x 1000, truncated toward zero and clamped to int's range; 0 for NaN.
int f2i_1000(float value);
