namespace rt::headless {}
