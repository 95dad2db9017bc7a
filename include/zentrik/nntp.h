/*
 * NNTP: a news server. It connects and logs in with AUTHINFO, lists groups and new groups,
 * selects a group, reads overviews, searches headers, fetches articles, their headers or
 * bodies, and posts articles built from its header properties, a body text and a file. Every
 * method waits until the server has answered, the Timeout has passed or Interrupt is called.
 */
#ifndef ZENTRIK_NNTP_H_
#define ZENTRIK_NNTP_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(NNTP)

/* Properties (NNTP_Get / NNTP_Set). */
/* Integer, read only: the article count of the last GROUP reply (-1 above 31 bits). */
#define ZK_NNTP_PROP_ARTICLE_COUNT 1
/* Text, read only: the Date header of the fetched article. */
#define ZK_NNTP_PROP_ARTICLE_DATE 2
/* Text: the From header; setting it encodes and folds the value for posting. */
#define ZK_NNTP_PROP_FROM 3
/* Text, read only: reading fetches the header lines of ArticleId (HEAD). */
#define ZK_NNTP_PROP_ARTICLE_HEADERS 4
/* Text, read only: the Message-ID header of the fetched article. */
#define ZK_NNTP_PROP_ARTICLE_MESSAGE_ID 5
/* Integer, read only: the number of overview items stored. */
#define ZK_NNTP_PROP_GROUP_OVERVIEW_COUNT 6
/* Integer, read only, indexed: the line count of overview item i. */
#define ZK_NNTP_PROP_GROUP_OVERVIEW_ARTICLE_LINES 7
/* Integer, read only, indexed: the article number of item i. */
#define ZK_NNTP_PROP_GROUP_OVERVIEW_ARTICLE_NUMBER 8
/* Integer, read only, indexed: the byte count of item i. */
#define ZK_NNTP_PROP_GROUP_OVERVIEW_ARTICLE_SIZE 9
/* Text, read only, indexed: the date of item i. */
#define ZK_NNTP_PROP_GROUP_OVERVIEW_DATE 10
/* Text, read only, indexed: the sender of item i. */
#define ZK_NNTP_PROP_GROUP_OVERVIEW_FROM 11
/* Text, read only, indexed: the message-id of item i. */
#define ZK_NNTP_PROP_GROUP_OVERVIEW_MESSAGE_ID 12
/* Text, read only, indexed: the fields of item i after its line count. */
#define ZK_NNTP_PROP_GROUP_OVERVIEW_OTHER_HEADERS 13
/* Text, read only, indexed: the references of item i. */
#define ZK_NNTP_PROP_GROUP_OVERVIEW_REFERENCES 14
/* Text, read only, indexed: the subject of item i. */
#define ZK_NNTP_PROP_GROUP_OVERVIEW_SUBJECT 15
/* Text: the References header; setting it folds the value. */
#define ZK_NNTP_PROP_REFERENCES 16
/* Text: the Reply-To header; setting it encodes and folds the value. */
#define ZK_NNTP_PROP_REPLY_TO 17
/* Text: the Subject header; setting it encodes and folds the value. */
#define ZK_NNTP_PROP_SUBJECT 18
/* Text: set, the body to post (kept dot-stuffed); read while connected with ArticleId set, the
 * body fetched with BODY. */
#define ZK_NNTP_PROP_ARTICLE_TEXT 19
/* Text: a file posted after ArticleText. */
#define ZK_NNTP_PROP_ATTACHED_FILE 20
/* Text: the NEWGROUPS argument, "YYMMDD HHMMSS". */
#define ZK_NNTP_PROP_NEW_GROUPS_SINCE 21
/* Text, write only: sends the text as a command and reads one reply line. */
#define ZK_NNTP_PROP_COMMAND 22
/* Boolean: reads whether connected; true connects and logs in, false closes without QUIT. */
#define ZK_NNTP_PROP_CONNECTED 23
/* Text: the article number or message-id that fetches name; setting it empties ArticleHeaders
 * and ArticleText. */
#define ZK_NNTP_PROP_ARTICLE_ID 24
/* Text: the selected group; setting a name sends GROUP. */
#define ZK_NNTP_PROP_CURRENT_GROUP 25
/* Boolean: take the firewall from the user's Internet Settings. */
#define ZK_NNTP_PROP_FIREWALL_AUTO_DETECT 26
/* Integer: 0 none, 1 HTTP tunnel, 2 SOCKS4, 3 SOCKS5, 4 NTLM tunnel, 5 Negotiate tunnel;
 * setting it also sets FirewallPort. */
#define ZK_NNTP_PROP_FIREWALL_TYPE 27
/* Text: the firewall's host; read back as a dotted address. */
#define ZK_NNTP_PROP_FIREWALL_HOST 28
/* Text: the firewall password. */
#define ZK_NNTP_PROP_FIREWALL_PASSWORD 29
/* Integer: the firewall port. */
#define ZK_NNTP_PROP_FIREWALL_PORT 30
/* Text: the firewall user. */
#define ZK_NNTP_PROP_FIREWALL_USER 31
/* Integer, read only: the first article of the last GROUP reply. */
#define ZK_NNTP_PROP_FIRST_ARTICLE 32
/* Integer, read only: the number of groups stored. */
#define ZK_NNTP_PROP_GROUP_LIST_COUNT 33
/* Integer, read only, indexed: 1 when group i allows posting. */
#define ZK_NNTP_PROP_GROUP_LIST_CAN_POST 34
/* Integer, read only, indexed: the first article of group i. */
#define ZK_NNTP_PROP_GROUP_LIST_FIRST_ARTICLE 35
/* Text, read only, indexed: the name of group i. */
#define ZK_NNTP_PROP_GROUP_LIST_GROUP 36
/* Integer, read only, indexed: the last article of group i. */
#define ZK_NNTP_PROP_GROUP_LIST_LAST_ARTICLE 37
/* Boolean, read only: true when no action runs. */
#define ZK_NNTP_PROP_IDLE 38
/* Integer, read only: the last article of the last GROUP reply. */
#define ZK_NNTP_PROP_LAST_ARTICLE 39
/* Text, read only: the last reply line received. */
#define ZK_NNTP_PROP_LAST_REPLY 40
/* Text: a file name kept for the application; no news operation uses it. */
#define ZK_NNTP_PROP_LOCAL_FILE 41
/* Text: the local address to bind; reads the bound address while connected. */
#define ZK_NNTP_PROP_LOCAL_HOST 42
/* Integer: the most body lines kept in ArticleText when fetching; 0 keeps all. */
#define ZK_NNTP_PROP_MAX_LINES 43
/* Text: the Newsgroups header; setting it folds the value. */
#define ZK_NNTP_PROP_NEWSGROUPS 44
/* Integer: the server's port (119). */
#define ZK_NNTP_PROP_NEWS_PORT 45
/* Text: the server's host name or address. */
#define ZK_NNTP_PROP_NEWS_SERVER 46
/* Text: the Organization header; setting it encodes and folds the value. */
#define ZK_NNTP_PROP_ORGANIZATION 47
/* Text: further header lines for posting, sent as they are. */
#define ZK_NNTP_PROP_OTHER_HEADERS 48
/* Text: the XOVER argument ("-"). */
#define ZK_NNTP_PROP_OVERVIEW_RANGE 49
/* Integer, read only: the header fields of the last fetched article. */
#define ZK_NNTP_PROP_PARSED_HEADER_COUNT 50
/* Text, read only, indexed: the name of header field i. */
#define ZK_NNTP_PROP_PARSED_HEADER_FIELD 51
/* Text, read only, indexed: the value of header field i. */
#define ZK_NNTP_PROP_PARSED_HEADER_VALUE 52
/* Text: the AUTHINFO PASS argument. */
#define ZK_NNTP_PROP_PASSWORD 53
/* Text: the header that SearchGroup searches. */
#define ZK_NNTP_PROP_SEARCH_HEADER 54
/* Text: the pattern that SearchGroup looks for. */
#define ZK_NNTP_PROP_SEARCH_PATTERN 55
/* Text: the articles that SearchGroup searches ("-"). */
#define ZK_NNTP_PROP_SEARCH_RANGE 56
/* Integer: seconds an action may take (60). */
#define ZK_NNTP_PROP_TIMEOUT 57
/* Text: the AUTHINFO USER argument. */
#define ZK_NNTP_PROP_USER 58

/* Methods (NNTP_Do). */
/* Config(setting text[, answer]): sets "Name=value" or reads "Name" into argument 2. */
#define ZK_NNTP_METHOD_CONFIG 2
/* Connect(): connects when needed and logs in. */
#define ZK_NNTP_METHOD_CONNECT 3
/* Disconnect(): sends QUIT and closes. */
#define ZK_NNTP_METHOD_DISCONNECT 4
/* DoEvents(): dispatches one waiting message of the thread. */
#define ZK_NNTP_METHOD_DO_EVENTS 5
/* FetchArticle(): fetches article ArticleId; its lines arrive as Header and Transfer events. */
#define ZK_NNTP_METHOD_FETCH_ARTICLE 6
/* FetchArticleBody(): fetches the body of ArticleId. */
#define ZK_NNTP_METHOD_FETCH_ARTICLE_BODY 7
/* FetchArticleHeaders(): fetches the headers of ArticleId. */
#define ZK_NNTP_METHOD_FETCH_ARTICLE_HEADERS 8
/* FetchGroupOverview(): the overview of OverviewRange, as GroupOverview events. */
#define ZK_NNTP_METHOD_FETCH_GROUP_OVERVIEW 9
/* SearchGroup(): searches SearchHeader of SearchRange for SearchPattern. */
#define ZK_NNTP_METHOD_SEARCH_GROUP 10
/* Interrupt(): ends the running action with 301. */
#define ZK_NNTP_METHOD_INTERRUPT 11
/* ListGroups(): every group, as GroupList events. */
#define ZK_NNTP_METHOD_LIST_GROUPS 12
/* ListNewGroups(): the groups created since NewGroupsSince. */
#define ZK_NNTP_METHOD_LIST_NEW_GROUPS 13
/* LocalizeDate(date text, answer): the RFC 822 date as local "MM/DD/YYYY HH:MM:SS". */
#define ZK_NNTP_METHOD_LOCALIZE_DATE 14
/* PostArticle(): posts From, Subject, Newsgroups, the other headers, ArticleText and
 * AttachedFile. */
#define ZK_NNTP_METHOD_POST_ARTICLE 15
/* ResetHeaders(): empties the article fields and ArticleText. */
#define ZK_NNTP_METHOD_RESET_HEADERS 16

/* Events. */
/* ConnectionStatus(ConnectionEvent text, StatusCode, Description): connection progress. */
#define ZK_NNTP_EVENT_CONNECTION_STATUS 1
/* EndTransfer(Direction): an article (1) or a posted part (0) has ended. */
#define ZK_NNTP_EVENT_END_TRANSFER 2
/* Error(ErrorCode, Description): a connection failure or loss (182). */
#define ZK_NNTP_EVENT_ERROR 3
/* GroupList(Group, FirstArticle, LastArticle, CanPost): a line of a group list. */
#define ZK_NNTP_EVENT_GROUP_LIST 4
/* GroupOverview(ArticleNumber, Subject, From, ArticleDate, MessageId, References, ArticleSize,
 * ArticleLines, OtherHeaders): an overview line. */
#define ZK_NNTP_EVENT_GROUP_OVERVIEW 5
/* GroupSearch(ArticleNumber, Header): a line of a header search. */
#define ZK_NNTP_EVENT_GROUP_SEARCH 6
/* Header(Field, Value): a header line of a fetched article, with its raw value. */
#define ZK_NNTP_EVENT_HEADER 7
/* ProtocolTrace(Direction, Message): a command sent (0), a reply (1), information (2). */
#define ZK_NNTP_EVENT_PROTOCOL_TRACE 8
/* StartTransfer(Direction): an article body (1) or a posted part (0) starts. */
#define ZK_NNTP_EVENT_START_TRANSFER 9
/* Transfer(Direction, BytesTransferred 64-bit by address, PercentDone, Text bytes, EOL): a
 * body line received; EOL is 1 when the text ends a line. */
#define ZK_NNTP_EVENT_TRANSFER 10

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_NNTP_H_ */
