#include "plateforme/fil_pile.hpp"

#include <pthread.h>

#include <gtest/gtest.h>

#include <thread>

TEST(FilPile, LeTravailTourneSurUnFilALaPileDemandee) {
  constexpr std::size_t huit_mio = 8u * 1024 * 1024;
  std::size_t pile = 0;
  std::thread::id fil;
  const auto r = tolvex::plateforme::executer_sur_fil(huit_mio, [&] {
    pthread_attr_t attributs;
    pthread_getattr_np(pthread_self(), &attributs);
    pthread_attr_getstacksize(&attributs, &pile);
    pthread_attr_destroy(&attributs);
    fil = std::this_thread::get_id();
  });
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_GE(pile, huit_mio);
  EXPECT_NE(fil, std::this_thread::get_id());
}
