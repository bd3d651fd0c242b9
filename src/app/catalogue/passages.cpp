// Written by scripts/passages from the World English Bible (public domain), as the SWORD
// module engWEB2015eb gives it: diatheke -b engWEB2015eb -f plain -k REFERENCE, the verse marks
// taken out. Do not edit by hand; change the script's list and run it again.

#include "app/catalogue/passages.h"

namespace velloran::app::catalogue {

namespace {
constexpr SongPassage passages[] = {
    {1, "1 Peter 2:9",
     "But you are a chosen race, a royal priesthood, a holy nation, a people for God’s own "
     "possession, that you may proclaim the excellence of him who called you out of "
     "darkness into his marvelous light."},
    {2, "2 Timothy 2:15",
     "Give diligence to present yourself approved by God, a workman who doesn’t need to be "
     "ashamed, properly handling the Word of Truth."},
    {3, "Philippians 1:28",
     "and in nothing frightened by the adversaries, which is for them a proof of "
     "destruction, but to you of salvation, and that from God."},
    {4, "Romans 8:38-39",
     "For I am persuaded that neither death, nor life, nor angels, nor principalities, nor "
     "things present, nor things to come, nor powers, nor height, nor depth, nor any other "
     "created thing will be able to separate us from God’s love which is in Christ Jesus "
     "our Lord."},
    {5, "Galatians 5:1",
     "Stand firm therefore in the liberty by which Christ has made us free, and don’t be "
     "entangled again with a yoke of bondage."},
    {6, "Ephesians 2:10",
     "For we are his workmanship, created in Christ Jesus for good works, which God "
     "prepared before that we would walk in them."},
    {7, "Matthew 7:6",
     "“Don’t give that which is holy to the dogs, neither throw your pearls before the "
     "pigs, lest perhaps they trample them under their feet, and turn and tear you to "
     "pieces."},
    {8, "1 Peter 5:7", "casting all your worries on him, because he cares for you."},
    {9, "Philippians 4:8",
     "Finally, brothers, whatever things are true, whatever things are honorable, whatever "
     "things are just, whatever things are pure, whatever things are lovely, whatever "
     "things are of good report: if there is any virtue and if there is anything worthy of "
     "praise, think about these things."},
    {10, "Ephesians 5:2",
     "Walk in love, even as Christ also loved us and gave himself up for us, an offering "
     "and a sacrifice to God for a sweet-smelling fragrance."},
    {11, "Mark 13:26-27, 33",
     "Then they will see the Son of Man coming in clouds with great power and glory. Then "
     "he will send out his angels, and will gather together his chosen ones from the four "
     "winds, from the ends of the earth to the ends of the sky. Watch, keep alert, and "
     "pray; for you don’t know when the time is."},
    {12, "Romans 8:35-37",
     "Who shall separate us from the love of Christ? Could oppression, or anguish, or "
     "persecution, or famine, or nakedness, or peril, or sword? Even as it is written, "
     "“For your sake we are killed all day long. We were accounted as sheep for the "
     "slaughter.” No, in all these things we are more than conquerors through him who "
     "loved us."},
    {13, "Ephesians 4:4-6",
     "There is one body and one Spirit, even as you also were called in one hope of your "
     "calling, one Lord, one faith, one baptism, one God and Father of all, who is over "
     "all and through all and in us all."},
    {14, "Ephesians 6:23-24",
     "Peace be to the brothers, and love with faith, from God the Father and the Lord "
     "Jesus Christ. Grace be with all those who love our Lord Jesus Christ with "
     "incorruptible love. Amen."},
    {15, "Philippians 4:6",
     "In nothing be anxious, but in everything, by prayer and petition with thanksgiving, "
     "let your requests be made known to God."},
    {16, "James 4:14; Hebrews 9:27-28; Amos 4:12",
     "Yet you don’t know what your life will be like tomorrow. For what is your life? For "
     "you are a vapor that appears for a little time and then vanishes away. Inasmuch as "
     "it is appointed for men to die once, and after this, judgment, so Christ also, "
     "having been offered once to bear the sins of many, will appear a second time, not to "
     "deal with sin, but to save those who are eagerly waiting for him. “Therefore I will "
     "do this to you, Israel; because I will do this to you, prepare to meet your God, "
     "Israel."},
    {17, "Ephesians 5:20-21",
     "giving thanks always concerning all things in the name of our Lord Jesus Christ to "
     "God, even the Father; subjecting yourselves to one another in the fear of Christ."},
    {18, "1 Samuel 17:45-47",
     "Then David said to the Philistine, “You come to me with a sword, with a spear, and "
     "with a javelin; but I come to you in the name of Yahweh of Armies, the God of the "
     "armies of Israel, whom you have defied. Today, Yahweh will deliver you into my hand. "
     "I will strike you and take your head from off you. I will give the dead bodies of "
     "the army of the Philistines today to the birds of the sky and to the wild animals of "
     "the earth, that all the earth may know that there is a God in Israel, and that all "
     "this assembly may know that Yahweh doesn’t save with sword and spear; for the battle "
     "is Yahweh’s, and he will give you into our hand.”"},
    {19, "Psalm 121",
     "A Song of Ascents. I will lift up my eyes to the hills. Where does my help come "
     "from? My help comes from Yahweh, who made heaven and earth. He will not allow your "
     "foot to be moved. He who keeps you will not slumber. Behold, he who keeps Israel "
     "will neither slumber nor sleep. Yahweh is your keeper. Yahweh is your shade on your "
     "right hand. The sun will not harm you by day, nor the moon by night. Yahweh will "
     "keep you from all evil. He will keep your soul. Yahweh will keep your going out and "
     "your coming in, from this time forward, and forever more."},
    {20, "Matthew 28:19-20",
     "Go and make disciples of all nations, baptizing them in the name of the Father and "
     "of the Son and of the Holy Spirit, teaching them to observe all things that I "
     "commanded you. Behold, I am with you always, even to the end of the age.” Amen."},
    {21, "Psalm 98:1-4",
     "A Psalm. Sing to Yahweh a new song, for he has done marvelous things! His right hand "
     "and his holy arm have worked salvation for him. Yahweh has made known his salvation. "
     "He has openly shown his righteousness in the sight of the nations. He has remembered "
     "his loving kindness and his faithfulness toward the house of Israel. All the ends of "
     "the earth have seen the salvation of our God. Make a joyful noise to Yahweh, all the "
     "earth! Burst out and sing for joy, yes, sing praises!"},
    {22, "Matthew 6:9-13",
     "Pray like this: “‘Our Father in heaven, may your name be kept holy. Let your Kingdom "
     "come. Let your will be done on earth as it is in heaven. Give us today our daily "
     "bread. Forgive us our debts, as we also forgive our debtors. Bring us not into "
     "temptation, but deliver us from the evil one. For yours is the Kingdom, the power, "
     "and the glory forever. Amen.’"},
    {23, "Luke 11:1",
     "When he finished praying in a certain place, one of his disciples said to him, "
     "“Lord, teach us to pray, just as John also taught his disciples.”"},
    {24, "John 1:1-5",
     "In the beginning was the Word, and the Word was with God, and the Word was God. The "
     "same was in the beginning with God. All things were made through him. Without him, "
     "nothing was made that has been made. In him was life, and the life was the light of "
     "men. The light shines in the darkness, and the darkness hasn’t overcome it."},
    {25, "1 Timothy 2:1-4; Luke 19:10",
     "I exhort therefore, first of all, that petitions, prayers, intercessions, and "
     "givings of thanks be made for all men, for kings and all who are in high places, "
     "that we may lead a tranquil and quiet life in all godliness and reverence. For this "
     "is good and acceptable in the sight of God our Savior, who desires all people to be "
     "saved and come to full knowledge of the truth. For the Son of Man came to seek and "
     "to save that which was lost.”"},
    {26, "1 Corinthians 15:57",
     "But thanks be to God, who gives us the victory through our Lord Jesus Christ."},
    {27, "John 3:3-8",
     "Jesus answered him, “Most certainly I tell you, unless one is born anew, he can’t "
     "see God’s Kingdom.” Nicodemus said to him, “How can a man be born when he is old? "
     "Can he enter a second time into his mother’s womb and be born?” Jesus answered, "
     "“Most certainly I tell you, unless one is born of water and Spirit, he can’t enter "
     "into God’s Kingdom. That which is born of the flesh is flesh. That which is born of "
     "the Spirit is spirit. Don’t marvel that I said to you, ‘You must be born anew.’ The "
     "wind blows where it wants to, and you hear its sound, but don’t know where it comes "
     "from and where it is going. So is everyone who is born of the Spirit.”"},
};
}  // namespace

std::span<const SongPassage> song_passages() {
  return passages;
}

std::optional<SongPassage> song_passage(int number) {
  for (const SongPassage& passage : passages)
    if (passage.number == number) return passage;
  return std::nullopt;
}

}  // namespace velloran::app::catalogue
