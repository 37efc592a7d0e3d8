// The page has no libcurl: its requests go through the browser (HttpWorkerWeb.cpp).
