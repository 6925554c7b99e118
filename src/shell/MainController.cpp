namespace hc {}
