// LocalCityGet: asks the IP location service where the device is, once at start, and keeps the
// answer for the run. The service address ("locationServiceUrl") and its access key
// ("locationAccessKey") are settings; without an address no request is made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/routine/Routine.h"
#include "util/JsonHelper.h"

namespace cw {

struct Address_Detail {
  Address_Detail() = default;
  Address_Detail(std::string city, std::int32_t city_code, std::string district, std::string province,
                 std::string street, std::string street_number)
      : city(std::move(city)), city_code(city_code), district(std::move(district)), province(std::move(province)),
        street(std::move(street)), street_number(std::move(street_number)) {}
  std::string city;
  std::int32_t city_code = 0;
  std::string district, province, street, street_number;
};

struct Point {
  Point() = default;
  Point(std::string x, std::string y) : x(std::move(x)), y(std::move(y)) {}
  std::string x, y;
};

struct Content {
  std::string address;
  std::optional<Address_Detail> address_detail;
  std::optional<Point> point;
};

struct ResponseBody {
  std::string address;
  std::optional<Content> content;
  std::int32_t status = 0;

  // Members that are missing or of another type stay empty.
  static ResponseBody Parse(const Json& doc);
};

class LocalCityGet {
 public:
  static constexpr const char* kServiceUrlKey = "locationServiceUrl";
  static constexpr const char* kAccessKeyKey = "locationAccessKey";
  static constexpr const char* kPath = "/location/ip";

  // Starts Request() on the routine runner.
  static void OnInit();
  static engine::Routine Request();

  // Empty while there is no answer or a link of the answer is missing.
  static std::string City();
  static std::string Province();

  // The request address: the service address, the path, "ak" and "coor"; empty without an address.
  static std::string RequestUrl();

  static std::string url;
  static std::optional<ResponseBody> response;
};

}  // namespace cw
