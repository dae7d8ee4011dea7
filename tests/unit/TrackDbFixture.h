/*
 * Gives each test a new track database file in a scratch folder, written from the real schema and
 * then opened, with helpers that add races through the open races recordset and reach its SQL
 * connection.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/db/Schema.h"
#include "core/db/TrackDatabase.h"
#include "support/FakeUserPort.h"
#include "support/ScratchFolder.h"

namespace korvane::testing {

// A fresh track database made from the real schema, with a scripted person.
class TrackDbFixture : public ::testing::Test {
 protected:
  // The template must be written before open() runs, because open() reads an existing file.
  void SetUp() override {
    file_ = folder_ / "Korvane Track 0.mdb";
    writeTemplateDatabase(file_);
    db_ = TrackDatabase::open(file_);
  }

  Database& sql() { return *db_->dbTrack; }

  // Adds one race through the races recordset and returns the RaceID read back after Update(),
  // with grade "A" and length 550 unless the caller gives others.
  std::int64_t addRace(const std::string& date, int number, const std::string& tod,
                       const std::string& grade = "A", int length = 550) {
    Recordset& rs = db_->rsRaces;
    rs.AddNew();
    rs.set("Date", date);
    rs.set("RaceNumber", number);
    rs.set("TimeofDay", tod);
    rs.set("Grade", grade);
    rs.set("Length", length);
    rs.Update();
    return rs.integer("RaceID");
  }

  // Declared before db_, so it is destroyed after it and outlives the database opened inside it.
  ScratchFolder folder_;
  std::filesystem::path file_;
  std::unique_ptr<TrackDatabase> db_;
  FakeUserPort port_;
};

}  // namespace korvane::testing
